// The local game server program as the README runs it, played through by the real client: the
// account login, the recent area, the move to its area server with the session id, the dialogue of
// its default scenario, the main scene and the world it is given, and the renewal of the link after a
// long pause in the background.
#include "DevServerFixture.h"

namespace {

using namespace devplay;

TEST_F(DevServer, TheDefaultPlayTakesTheClientIntoTheMainSceneOnTheHall) {
  startDefault();
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->pretag, TAG_HALL);
  EXPECT_NE(main->prelayer.get(), nullptr);
  // The scene asked for the world, and the world answered with the character.
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), 15);
}

TEST_F(DevServer, AMinuteInTheBackgroundRenewsTheLinkAndLogsInAgainWithoutTheDialogue) {
  startDefault();
  mainScene* first = intoTheWorld();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
  const std::size_t pages = readCount(CMD_DIALOG_LIST);
  const std::size_t records = readCount(CMD_CHAR_ATTRIB);
  EXPECT_EQ(pages, 3u);

  app().enterBackground();
  wallClock.advance(60);
  app().enterForeground();
  ASSERT_TRUE(until([&] { return currentAs<mainScene>() && currentAs<mainScene>() != first; }));
  mainScene* fresh = currentAs<mainScene>();
  // The session login skips the entry: the fresh scene is given the world again, and no dialogue.
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > records; }));
  for (int i = 0; i < 5; ++i) step(0.1);
  EXPECT_EQ(readCount(CMD_DIALOG_LIST), pages);
  EXPECT_EQ(current(), fresh);
  EXPECT_EQ(fresh->pretag, TAG_HALL);
  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), 15);
}

// The default play with its timed pushes replaced by one base change a moment after the entry.
TEST_F(DevServer, TheWorldOfTheDefaultEntryReachesThePlayerDataTheMarkersAndTheBar) {
  std::ifstream in(std::string(DEVSERVER_SOURCE_DIR) + "/default.scenario");
  std::string scenario, line;
  while (std::getline(in, line))
    if (line.rfind("at ", 0) != 0) scenario += line + "\n";
  scenario += "at 3 CMD_BASE_CHANGED {exp=4200,silver=13000}\n";
  const std::string path = folder + "/world.scenario";
  std::ofstream(path) << scenario;
  startWith(path);

  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_RED_POINTS) > 0 && readCount(CMD_MSG_SCROLL) >= 2; }));
  playerData& pd = playerData::getInstance();
  EXPECT_EQ(pd.propData["level"].asInt(), 15);
  EXPECT_EQ(pd.propData["exp"].asInt(), 3200);
  EXPECT_EQ(pd.propData["next_exp"].asInt(), 8000);
  EXPECT_TRUE(pd.equipList.has_value());
  EXPECT_TRUE(pd.itemList.has_value());
  EXPECT_TRUE(main->redpoint["main_bag"].get()->isVisible());
  EXPECT_NE(main->upobj.get(), nullptr);
  EXPECT_NE(main->downobj.get(), nullptr);
  // From level 12 on the quests tab shows.
  EXPECT_TRUE(main->taskButton->isVisible());

  // The first record leaves the bar alone; the base change moves it.
  EXPECT_FLOAT_EQ(main->getExpBar()->getPercent(), 0);
  ASSERT_TRUE(until([&] { return readCount(CMD_BASE_CHANGED) > 0; }));
  EXPECT_FLOAT_EQ(main->getExpBar()->getPercent(), 4200.0f / 8000.0f * 100);
  EXPECT_EQ(pd.propData["silver"].asInt(), 13000);
}

TEST_F(DevServer, AScenarioItCannotReadStopsItAtStartWithTheLine) {
  const std::string path = folder + "/bad.scenario";
  std::ofstream(path) << "account test 123456\nsend CMD_NOPE {}\n";
  spawn(path);
  EXPECT_FALSE(readUntil(std::regex("line 2: unknown command CMD_NOPE")).empty()) << console;
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The first child of `parent` of the kind T, or nullptr.
template <class T>
T* childOf(engine::Node* parent) {
  for (const auto& c : parent->getChildren())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

// A new character's road: the role creation form, the sect choice and the notice board as the local
// server drives them, then the dialogue and the request for the main scene.
TEST_F(DevServer, ANewCharacterIsCreatedJoinsASectReadsTheNoticesAndAsksForTheWorld) {
  startDefault("role.scenario");
  logIn("new");
  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  step(1);
  app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  initScene* entry = currentAs<initScene>();

  ASSERT_TRUE(until([&] { return childOf<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  createRoleLayer* form = childOf<createRoleLayer>(entry->getDialogView());
  step(1);
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_FEMALE));
  form->editBox->setString("青山");
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_CONFIRM));
  EXPECT_EQ(form->getLayout(), nullptr);

  ASSERT_TRUE(until([&] { return childOf<selectFamilyLayer>(entry->getDialogView()) != nullptr; }));
  selectFamilyLayer* sects = childOf<selectFamilyLayer>(entry->getDialogView());
  engine::Ref<selectFamilyLayer> keep(sects);
  step(1);
  sects->showPage(7);
  EXPECT_EQ(sects->currentFamily, "wudang");
  app().tapNode(engine::findByTag(sects->getLayout(), selectFamilyLayer::TAG_CONFIRM));
  ASSERT_NE(warnTip::getInstance(), nullptr);
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  ASSERT_TRUE(until([&] { return sects->getParent() == nullptr; }));

  ASSERT_TRUE(until([&] { return childOf<upgradeLog>(entry) != nullptr; }));
  upgradeLog* board = childOf<upgradeLog>(entry);
  step(0.2);
  EXPECT_TRUE(entry->notify);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_UPDATE_TAB));
  EXPECT_EQ(board->getCurrentTab(), 2);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_CLOSE));
  EXPECT_EQ(childOf<upgradeLog>(entry), nullptr);

  ASSERT_TRUE(until([&] { return entry->textTable.size() == 2; }));
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 2; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  // After a notice board the world is entered at once.
  ASSERT_TRUE(until([&] { return current()->getName() == "mainScene"; }));
}

// The default play's account without a character goes along the new character's road.
TEST_F(DevServer, TheDefaultPlayTakesTheNewbieAccountToRoleCreation) {
  startDefault();
  logIn("newbie");
  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  step(1);
  app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  initScene* entry = currentAs<initScene>();
  EXPECT_TRUE(until([&] { return childOf<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  // The server found its banned words in the resource folder.
  EXPECT_EQ(console.find("no data/filterWord.txt"), std::string::npos) << console;
}

// The fight tab on the default play: the place and the round's lines in the log, lines lost while
// the log is paused, the server's hourly estimate, and the world map open at the character's level.
TEST_F(DevServer, TheFightTabShowsTheRoundOfTheDefaultPlay) {
  // Without the timed lines, whose notices would cover the view on a slow run.
  startWith(playWith(folder, {"at "}, ""));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  // The welcome dialogs of the play lie over the menu; the tab is opened as its button would open it.
  fightLayer* view = openFightTab(main);
  ASSERT_NE(view, nullptr);
  engine::Node* layout = view->getLayout();
  closeOfflineReport(main);

  // The page brings the place; the round that it starts brings the lines.
  ASSERT_TRUE(until([&] { return view->getTitle()->isVisible() && view->getLog()->count() >= 2; }, 200));
  EXPECT_EQ(view->getTitle()->getString(), "扬州郊外");
  EXPECT_EQ(view->fightState, COMBAT_START);

  // Paused, the next line is lost; running again, the one after it is shown. (The cover kept while
  // the tutorial may start goes a second after the record.)
  step(1.1);
  tap(layout, fightLayer::TAG_PAUSE);
  const std::size_t rows = view->getLog()->count();
  std::size_t lines = readCount(CMD_MSG_FIGHT);
  ASSERT_TRUE(until([&] { return readCount(CMD_MSG_FIGHT) > lines; }, 200));
  EXPECT_EQ(view->getLog()->count(), rows);
  tap(layout, fightLayer::TAG_PAUSE);
  lines = readCount(CMD_MSG_FIGHT);
  ASSERT_TRUE(until([&] { return readCount(CMD_MSG_FIGHT) > lines; }, 200));
  EXPECT_GT(view->getLog()->count(), rows);

  // The statistics button: the estimate comes back.
  const std::size_t reports = readCount(CMD_FIGHT_REPORT);
  tap(layout, fightLayer::TAG_STATISTICS);
  EXPECT_TRUE(until([&] { return readCount(CMD_FIGHT_REPORT) > reports; }, 100));

  // Level 15 is past the exploration's level: no level tip.
  tap(layout, fightLayer::TAG_EXPLORE);
  for (const std::string& t : tips()) EXPECT_EQ(t.find(fightLayer::FOUND_TIP), std::string::npos) << t;
}

// The map chooser on the default play: the fight view's map button brings the five maps, the paid
// quick fight asks for its price, the report comes over the chooser and the counters it refreshes
// price the next one.
TEST_F(DevServer, TheMapButtonOpensTheChooserAndAQuickFightIsReportedAndPricedAgain) {
  startDefault();
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  fightLayer* view = openFightTab(main);
  ASSERT_NE(view, nullptr);
  closeOfflineReport(main);
  // The tutorial's cover takes every touch for a second after the character record.
  ASSERT_TRUE(until([&] { return view->getTitle()->isVisible(); }, 200));
  step(1.5);

  tap(view->getLayout(), fightLayer::TAG_CHOOSER);
  ASSERT_TRUE(until([&] { return childOf<changeMapLayer>(view) != nullptr; }, 100));
  changeMapLayer* chooser = childOf<changeMapLayer>(view);
  ASSERT_EQ(chooser->getRows().size(), 5u);
  EXPECT_TRUE(engine::findByTag(chooser->getRows()[0].row, changeMapLayer::TAG_FIGHTING)->isVisible());
  EXPECT_EQ(chooser->nextQuickFightPrice(), 50);
  step(0.2);  // the list has scrolled to its end

  tap(chooser->getLayout(), changeMapLayer::TAG_QUICK_FIGHT);
  ASSERT_NE(warnTip::getInstance(), nullptr);
  auto* question = engine::findByTag<engine::Text>(warnTip::getInstance()->getLayout(), warnTip::TAG_TEXT);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getString(), "此次快速战斗需要金锭：50");
  const std::size_t lists = readCount(CMD_TOLLGATE_LIST);
  tap(warnTip::getInstance()->getLayout(), warnTip::TAG_YES);
  ASSERT_TRUE(until(
      [&] { return childOf<profitLayer>(chooser) != nullptr && readCount(CMD_TOLLGATE_LIST) > lists; }, 100));
  profitLayer* report = childOf<profitLayer>(chooser);
  auto* caption = report->widget<engine::Text>(profitLayer::TAG_TIME_CAPTION);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getString(), "快速战斗：");
  EXPECT_EQ(report->widget<engine::Text>(profitLayer::TAG_TIME)->getString(), "01 : 00 : 00");
  EXPECT_EQ(chooser->nextQuickFightPrice(), 70);
  EXPECT_EQ(playerData::getInstance().propData["gold"].asInt(), 50);
  EXPECT_EQ(childOf<changeMapLayer>(view), chooser) << "the quick fight leaves the chooser open";
}

// The equipment page of tab 72 on the default character: the slots and the sheet as the world serves
// them, the boots' popup drawn from their detail, the lock and the take-off.
TEST_F(DevServer, TheEquipmentPageShowsTheWornPiecesLocksAndTakesOffTheBoots) {
  // Without the timed lines: a feature notice would cover the page's taps.
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_LIST) > 0; }));
  const std::size_t lists = readCount(CMD_EQUIP_LIST);
  app().tapNode(main->tabButton(TAG_EQUIP));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_LIST) > lists; }));
  auto* page = dynamic_cast<equipLayer*>(main->currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->getLayout(), nullptr);
  auto name = [&](const char* slot) {
    return engine::findByTag(page->slotCell(slot), itemCell::FRAME)->getName();
  };
  auto lockShown = [&](const char* slot) {
    return engine::findByTag(page->slotCell(slot), itemCell::LOCK)->isVisible();
  };
  EXPECT_EQ(name("Boots"), "1043");
  EXPECT_EQ(name("Weapon"), "1001");
  EXPECT_EQ(name("Ring"), "0");
  EXPECT_EQ(name("Armlet"), "0");
  EXPECT_TRUE(lockShown("Helmet"));
  EXPECT_FALSE(lockShown("Boots"));
  EXPECT_EQ(text(page->getLayout(), 1187), "15");
  EXPECT_EQ(text(page->getLayout(), 1184), "青云");
  EXPECT_EQ(text(page->getLayout(), 1189), "3200/8000");

  // The boots: their detail is asked for and drawn.
  app().tapNode(engine::findByTag(page->slotCell("Boots"), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > 0; }));
  std::vector<equipShow*> shown = childrenOf<equipShow>(main);
  ASSERT_EQ(shown.size(), 1u);
  equipShow* popup = shown[0];
  ASSERT_NE(popup->getLayout(), nullptr);
  EXPECT_EQ(text(popup->getLayout(), itemDetailTags::NAME), "踏雪靴");
  EXPECT_EQ(text(popup->getLayout(), itemDetailTags::LUCK_LABEL), "30/90");
  EXPECT_EQ(text(popup->getLayout(), itemDetailTags::PRICE), "1200");

  // Locked: the popup's caption and the slot's mark.
  app().tapNode(engine::findByTag(popup->getLayout(), equipShow::TAG_LOCK));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_LOCK) > 0; }));
  EXPECT_EQ(text(popup->getLayout(), equipShow::TAG_LOCK_CAPTION), "解 锁");
  EXPECT_TRUE(lockShown("Boots"));

  // Taken off: the popup closes, the slot turns empty, and a tap on it says to equip first.
  app().tapNode(engine::findByTag(popup->getLayout(), equipShow::TAG_WEAR));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DEL) > 0 && readCount(CMD_ITEM_ADD) > 0; }));
  EXPECT_TRUE(childrenOf<equipShow>(main).empty());
  EXPECT_EQ(name("Boots"), "0");
  EXPECT_FALSE(lockShown("Boots"));
  app().tapNode(engine::findByTag(page->slotCell("Boots"), itemCell::FRAME));
  step(0);
  ASSERT_FALSE(tips().empty());
  EXPECT_EQ(tips().back(), EMPTY_SLOT_TIP);
  EXPECT_TRUE(childrenOf<equipShow>(main).empty());
}

// A boss challenge on the default play (without its timed lines, so nothing covers the popup): the
// touched chest asks for the prizes, the chest the server marks opens first, and the popup closes
// itself at the end of its sequence.
TEST_F(DevServer, ABossChallengeOpensTheMarkedChestFirstAndThePopupClosesItself) {
  startWith(playWith(folder, {"at "}, ""));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  passTheTutorialsSecond();
  net::getInstance().sendPacket(CMD_SET_FIGHT_KIND, "{kind=1,boss=1}");
  ASSERT_TRUE(until([&] { return topOf<beatBossLayer>(main) != nullptr; }, 100));
  beatBossLayer* boss = topOf<beatBossLayer>(main);
  ASSERT_TRUE(boss->isVictory());
  tap(boss, beatBossLayer::TAG_CHESTS[0]);
  ASSERT_TRUE(until([&] { return boss->isBusy(); }, 100));
  step(0.1);
  EXPECT_EQ(boss->prizePosition(), 2);
  EXPECT_FALSE(boss->widget<engine::Node>(447)->isVisible());
  EXPECT_TRUE(boss->widget<engine::Node>(446)->isVisible());
  EXPECT_TRUE(boss->widget<engine::Node>(beatBossLayer::TAG_CLOSE)->isVisible());
  ASSERT_TRUE(until([&] { return topOf<beatBossLayer>(main) == nullptr; }, 100));
}

// Two features opened at once show one after the other: the first until its button, the second
// until it closes itself. A quick fight then brings the level-up report.
TEST_F(DevServer, TwoFeatureNoticesShowInTurnAndAQuickFightRaisesTheLevel) {
  startWith(playWith(folder, {"at "}, "featureNotices.scenario"));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  passTheTutorialsSecond();
  ASSERT_TRUE(until([&] { return topOf<openNewLayer>(main) != nullptr; }, 100));
  EXPECT_EQ(topOf<openNewLayer>(main)->getValue(), 1);
  ASSERT_TRUE(until([&] { return readCount(CMD_NEW_SYSTEM_OPEN) >= 2; }, 100));
  tap(topOf<openNewLayer>(main), openNewLayer::TAG_OK);
  ASSERT_NE(topOf<openNewLayer>(main), nullptr);
  EXPECT_EQ(topOf<openNewLayer>(main)->getValue(), 3);
  ASSERT_TRUE(until([&] { return topOf<openNewLayer>(main) == nullptr; }, 100));

  net::getInstance().sendPacket(CMD_QUICK_FIGHT, "{}");
  ASSERT_TRUE(until([&] { return topOf<upgradeLayer>(main) != nullptr; }, 100));
  engine::Node* report = topOf<upgradeLayer>(main)->getLayout();
  EXPECT_EQ(engine::findByTag<engine::Text>(report, 350)->getString(), "15");
  EXPECT_EQ(engine::findByTag<engine::Text>(report, 351)->getString(), "(+1)");
  EXPECT_EQ(engine::findByTag<engine::Text>(report, 352)->getString(), ">>  16");
  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), 16);
}

// The boss wins (a scenario of its own): the defeat panel goes by itself; a recharge is reported.
TEST_F(DevServer, TheBossWinsAndARechargeIsReported) {
  startWith(playWith(folder, {"at ", "reply CMD_SET_FIGHT_KIND"}, "bossDefeat.scenario"));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return topOf<successTip>(main) != nullptr; }, 100));
  EXPECT_EQ(engine::findByTag<engine::Text>(topOf<successTip>(main)->getLayout(), successTip::TAG_TEXT)
                ->getString(),
            "购买成功,获得了60个金锭");
  net::getInstance().sendPacket(CMD_SET_FIGHT_KIND, "{kind=1,boss=1}");
  ASSERT_TRUE(until([&] { return topOf<beatBossLayer>(main) != nullptr; }, 100));
  EXPECT_FALSE(topOf<beatBossLayer>(main)->isVictory());
  ASSERT_TRUE(until([&] { return topOf<beatBossLayer>(main) == nullptr; }, 60));
}

// The hall of the level-7 play: the header from the scenario's character, the three locked buildings,
// the lanterns of the home page in their columns, and the sign-in lantern going out two seconds
// later, which moves the mail lantern up.
TEST_F(DevServer, TheHallShowsTheScenariosCharacterAndLanternsAndAClosedLanternMovesTheNextUp) {
  startDefault("hall.scenario");
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0 && readCount(CMD_LANTERN_OPEN) >= 5; }));
  hallScene* hall = hallOf(main);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->lv->getString(), "7");
  EXPECT_EQ(hall->playername->getString(), "青云");
  EXPECT_EQ(hall->score->getString(), "1680");
  EXPECT_EQ(hall->sliver->getString(), "8800");
  EXPECT_EQ(hall->gold->getString(), "60");
  EXPECT_EQ(hall->vip->getString(), "2");
  EXPECT_EQ(hall->playerimage->getImageName(), "head/head4.png");
  EXPECT_EQ(hall->playerFamily->getImageName(), "common/family_8.png");  // wudang, the eighth sect
  EXPECT_TRUE(hall->pkCover->isVisible());
  EXPECT_TRUE(hall->exerciseCover->isVisible());
  EXPECT_TRUE(hall->foundCover->isVisible());

  const auto at = [&](int kind) {
    engine::Button* b = hall->lanternOf(kind);
    return b && b->isVisible() ? std::optional(std::pair{b->getPosition().x, b->getPosition().y})
                               : std::nullopt;
  };
  EXPECT_EQ(at(1), std::optional(std::pair{1210.f, 430.f}));
  EXPECT_EQ(at(2), std::optional(std::pair{1210.f, 344.f}));
  EXPECT_EQ(at(3), std::optional(std::pair{1210.f, 258.f}));
  EXPECT_EQ(at(12), std::optional(std::pair{65.f, 430.f}));
  EXPECT_EQ(at(13), std::optional(std::pair{65.f, 344.f}));
  EXPECT_TRUE(until([&] { return readCount(CMD_RED_POINTS) >= 3; }));
  EXPECT_TRUE(hall->redpoint["seven_gift"].get()->isVisible());

  ASSERT_TRUE(until([&] { return readCount(CMD_LANTERN_CLOSE) > 0; }, 120));
  EXPECT_EQ(at(1), std::nullopt);
  EXPECT_EQ(at(2), std::optional(std::pair{1210.f, 430.f}));
  EXPECT_EQ(at(3), std::optional(std::pair{1210.f, 344.f}));
}

// The fight tab's cards on the default play: the character on the left, the two bandits on the
// right, each where the view placed it; the bandit brought to 0 by the round goes grey.
TEST_F(DevServer, TheFightTabShowsTheCardsAndGreysTheFallenBandit) {
  startWith(playWith(folder, {"at "}, ""));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  fightLayer* view = openFightTab(main);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(until([&] { return view->itemTable.size() == 3; }, 200));
  std::vector<peopleLayer*> cards;
  for (const auto& c : view->itemTable) cards.push_back(dynamic_cast<peopleLayer*>(c.get()));
  ASSERT_TRUE(cards[0] && cards[1] && cards[2]);
  EXPECT_EQ(cards[0]->getCamp(), 1);
  EXPECT_EQ(cards[0]->getNameText()->getString(), "青云");
  EXPECT_EQ(cards[0]->getPanel()->getPosition(),
            engine::Vec2(cards[0]->getPanelOrigin().x, fightLayer::OWN_TOP));
  EXPECT_EQ(cards[1]->getNameText()->getString(), "山贼");
  EXPECT_EQ(cards[1]->getPosition(), engine::Vec2(0, fightLayer::ENEMY_TOP));
  EXPECT_EQ(cards[2]->getNameText()->getString(), "山贼头目");
  EXPECT_EQ(cards[2]->getPosition(), engine::Vec2(0, fightLayer::ENEMY_TOP - fightLayer::CARD_STEP));
  for (peopleLayer* c : cards) EXPECT_EQ(c->getParent(), view->getLayout());
  EXPECT_GT(view->realmp, 10);  // the own card wrote its MP

  ASSERT_TRUE(until([&] { return cards[1]->grey; }, 200));
  EXPECT_EQ(cards[1]->getHpText()->getString(), "0/1000");
  EXPECT_FALSE(cards[0]->grey);
}

// A special skill on the default play: used during the fight, the server hears it, the countdown
// runs and the button comes back.
TEST_F(DevServer, ASkillUsedDuringTheFightReachesTheServerAndComesBack) {
  // Without the timed lines: a feature notice would cover the button.
  startWith(playWith(folder, {"at "}, ""));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  fightLayer* view = openFightTab(main);
  ASSERT_NE(view, nullptr);
  closeOfflineReport(main);
  engine::Button* skill = view->getSkillButton(1);
  // Touches reach the main scene once its fade is over.
  ASSERT_TRUE(until([&] { return engine::Director::instance().getRunningScene() == main; }, 100));
  ASSERT_TRUE(until([&] { return skill->isVisible() && skill->isEnabled(); }, 200));
  EXPECT_EQ(view->fightState, COMBAT_START);
  EXPECT_TRUE(app().tapNode(skill));
  step(0);
  EXPECT_FALSE(readUntil(std::regex("devserver: got CMD_PERFORM_ATTACK")).empty()) << console;
  EXPECT_FALSE(skill->isEnabled());
  EXPECT_TRUE(view->getSkillCount(1)->isVisible());
  EXPECT_EQ(view->getSkillCount(1)->getString(), "5");
  // Back once the countdown is over and a fight is on (at the latest with the next round's start).
  EXPECT_TRUE(until([&] { return skill->isEnabled(); }, 200));
  EXPECT_FALSE(view->getSkillCount(1)->isVisible());
}

TEST_F(DevServer, TheBagUsesTheDrugAndPutsOnAPieceFromTheEquipmentTab) {
  // Without the timed lines: a feature notice would cover the page's taps.
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_LIST) > 0; }));
  const std::size_t lists = readCount(CMD_ITEM_LIST);
  app().tapNode(main->tabButton(TAG_PACKAGE));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_LIST) > lists; }));
  auto* page = dynamic_cast<packageLayer*>(main->currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->getLayout(), nullptr);
  auto id = [&](int n) { return engine::findByTag(page->cell(n), itemCell::FRAME)->getName(); };
  auto shown = [&](engine::Node* root, int tag) { return engine::findByTag(root, tag)->isVisible(); };
  EXPECT_TRUE(page->cell(12)->isVisible());
  EXPECT_FALSE(page->cell(13)->isVisible());
  ASSERT_EQ(id(8), "2201");  // the drug, twelve of them
  EXPECT_EQ(text(page->cell(8), itemCell::COUNT), "x12");

  // Its popup after the detail: use ten leaves two, and use-all takes the place of use-ten.
  app().tapNode(engine::findByTag(page->cell(8), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DETAIL) > 0; }));
  std::vector<materialShow*> popups = childrenOf<materialShow>(page);
  ASSERT_EQ(popups.size(), 1u);
  materialShow* popup = popups[0];
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_NAME), "金创药");
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_PRICE), "50银两");
  ASSERT_TRUE(shown(popup->getLayout(), materialShow::TAG_USE_TEN));
  const std::size_t adds = readCount(CMD_ITEM_ADD);
  app().tapNode(engine::findByTag(popup->getLayout(), materialShow::TAG_USE_TEN));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_ADD) > adds && readCount(CMD_HINT_WINDOW) > 0; }));
  EXPECT_EQ(text(engine::findByTag(popup->getLayout(), materialShow::TAG_CELL), itemCell::COUNT), "x2");
  EXPECT_FALSE(shown(popup->getLayout(), materialShow::TAG_USE_TEN));
  ASSERT_TRUE(shown(popup->getLayout(), materialShow::TAG_USE_ALL));
  EXPECT_EQ(text(page->cell(8), itemCell::COUNT), "x12");  // the page waits for the popup

  // Use-all: the stack goes, the popup closes and the bag is drawn without it.
  app().tapNode(engine::findByTag(popup->getLayout(), materialShow::TAG_USE_ALL));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DEL) > 0; }));
  EXPECT_TRUE(childrenOf<materialShow>(page).empty());
  EXPECT_FALSE(page->isMaterial());
  EXPECT_EQ(id(8), "2202");
  EXPECT_FALSE(page->cell(12)->isVisible());

  // The equipment tab: the armlet's popup in bag mode puts it on.
  app().tapNode(engine::findByTag(page->getLayout(), packageLayer::TAG_EQUIPMENT));
  step(0);
  ASSERT_TRUE(page->cell(3)->isVisible());
  EXPECT_FALSE(page->cell(4)->isVisible());
  ASSERT_EQ(id(2), "2001");
  const std::size_t details = readCount(CMD_ITEM_DETAIL);
  app().tapNode(engine::findByTag(page->cell(2), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DETAIL) > details; }));
  std::vector<equipShow*> pieces = childrenOf<equipShow>(main);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->getFlag(), FLAG_PACKAGE);
  ASSERT_NE(pieces[0]->getLayout(), nullptr);
  EXPECT_EQ(text(pieces[0]->getLayout(), itemDetailTags::NAME), "铁护腕");
  app().tapNode(engine::findByTag(pieces[0]->getLayout(), equipShow::TAG_WEAR));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_ADD) > 0; }));
  EXPECT_TRUE(childrenOf<equipShow>(main).empty());
  EXPECT_FALSE(page->cell(3)->isVisible());
  EXPECT_EQ((*playerData::getInstance().equipList)["Armlet"]["ItemID"].asInt(), 2001);
}

// The skills tab on the default play: the character's six skills, the heart method (the third, the
// one whose proficiency is full) selected with its cost; its upgrade raises its level and, the
// proficiency spent, takes the upgrade button away.
TEST_F(DevServer, TheSkillsTabShowsTheSixSkillsAndAnUpgradeRaisesTheLevel) {
  startDefault();
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  step(1.1);  // the fade into the main scene ends: touches reach it from now on
  main->openTab(mainScene::TAG_SKILL);
  step(0);
  auto* page = dynamic_cast<skillLayer*>(main->currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(until([&] { return page->cardCount() == 6; }, 100));
  EXPECT_EQ(page->selected(), 2);
  auto text = [&](engine::Node* root, int tag) {
    return engine::findByTag<engine::Text>(root, tag)->getString();
  };
  EXPECT_EQ(text(page->card(2), skillLayer::TAG_NAME), "太极心法");
  EXPECT_EQ(text(page->card(2), skillLayer::TAG_LEVEL), "15");
  EXPECT_EQ(text(page->getLayout(), skillLayer::TAG_COST), "升级消耗:2400银两");

  // The play's timed pushes raise dialogs over the page: once the last has come (the third notice
  // line, 6 seconds in), they are put away before the press.
  ASSERT_TRUE(until([&] { return readCount(CMD_MSG_SCROLL) >= 3; }, 300));
  for (myLayer* popup : childrenOf<myLayer>(main))
    if (popup->isModal()) popup->removeFromParent();
  step(0);
  tap(page->getLayout(), skillLayer::TAG_UPGRADE);
  ASSERT_TRUE(until([&] { return text(page->card(2), skillLayer::TAG_LEVEL) == "16"; }, 100));
  EXPECT_EQ(text(page->card(2), skillLayer::TAG_PROFICIENCY), "0/1000");
  EXPECT_FALSE(engine::findByTag(page->getLayout(), skillLayer::TAG_UPGRADE)->isVisible());
}

// A template item's detail on the default play, asked for as a reward icon asks: the equipment opens
// the template popup on the main scene, the drug the item popup; then a friend's helmet, asked for by
// the other player's popup with the friend's 18-digit id.
TEST_F(DevServer, ATemplateEquipmentDetailOpensTheTemplatePopupAndAFriendsHelmetIsAskedFor) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  net::getInstance().sendPacket(CMD_ITEM_DETAIL, "{ItemID=5001,count=1}", true);
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DETAIL_EXT) > 0; }));
  std::vector<equipDetail*> shown = childrenOf<equipDetail>(main);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(text(shown[0]->getLayout(), itemDetailTags::NAME), "玄铁盔");
  EXPECT_EQ(text(shown[0]->getLayout(), itemDetailTags::CLASS_LINE), "   头盔（二阶）");
  EXPECT_EQ(text(shown[0]->getLayout(), othersItemTags::QUALITY), "60.0%");
  app().tapNode(engine::findByTag(shown[0]->getLayout(), othersItemTags::CLOSE));
  step(0);
  EXPECT_TRUE(childrenOf<equipDetail>(main).empty());
  net::getInstance().sendPacket(CMD_ITEM_DETAIL, "{ItemID=5002,count=3}", true);
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DETAIL_EXT) > 1; }));
  EXPECT_TRUE(childrenOf<equipDetail>(main).empty());
  EXPECT_EQ(childrenOf<detailLayer>(main).size(), 1u);
  childrenOf<detailLayer>(main)[0]->removeFromParent();

  const Value friendId = parsePayloadRecord("{idx=123456789012345678}")->get("idx");
  auto other = engine::make<equipPlayer>(FLAG_FRIEND, friendId, 4);
  main->addChild(other.get(), ZORDER_UI);
  ASSERT_TRUE(until([&] { return readCount(CMD_PLAYER_EQUIP_DETAIL) > 0; }));
  ASSERT_NE(other->getLayout(), nullptr);
  EXPECT_EQ(text(other->getLayout(), itemDetailTags::NAME), "铁盔");
  EXPECT_EQ(text(other->getLayout(), itemDetailTags::SCORE), "300");
}

TEST_F(DevServer, TheExplorationPlayGoesFromTownToTheWaitersCardAndASpar) {
  startDefault("explore.scenario");
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  fightLayer* view = openFightTab(main);
  ASSERT_NE(view, nullptr);

  // In town: the map and the list of who is present, two rows of five.
  ASSERT_TRUE(until([&] { return view->isMapSceneOpen() && view->isNpcSceneOpen(); }, 200));
  EXPECT_EQ(view->getTitle()->getString(), "扬州");
  auto* list = dynamic_cast<npcListLayer*>(view->npcScene.get());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(until([&] { return list->getList()->count() == 2; }, 100));
  engine::Node* waiter = list->getList()->getItems()[0]->getChildren().at(1).get();
  auto card = [&] { return dynamic_cast<npcLookLayer*>(view->popWindow.get()); };
  auto captions = [&] {
    std::vector<std::string> out;
    for (const auto& b : card()->getButtons()) out.push_back(b->getTitleText());
    return out;
  };

  // The waiter's card, its second page, and the close the server sends.
  // Nothing takes a touch until the tutorial's cover has gone, a second after the world entry.
  step(1.1);
  app().tapNode(waiter);
  ASSERT_TRUE(until([&] { return view->isPopWindow(); }, 100));
  EXPECT_EQ(captions(), (std::vector<std::string>{"打听", "离开", "切磋"}));
  app().tapNode(card()->getButtons()[0].get());
  ASSERT_TRUE(until([&] { return card() && card()->getButtons().size() == 1; }, 100));
  EXPECT_EQ(captions(), std::vector<std::string>{"多谢"});
  app().tapNode(card()->getButtons()[0].get());
  ASSERT_TRUE(until([&] { return !view->isPopWindow(); }, 100));

  // Again, and the spar: the panels close at once, and the fight follows.
  app().tapNode(waiter);
  ASSERT_TRUE(until([&] { return view->isPopWindow(); }, 100));
  const std::size_t pages = readCount(CMD_FIGHT_PAGE);
  app().tapNode(card()->getButtons().at(2).get());
  step(0);
  EXPECT_FALSE(view->isPopWindow());
  EXPECT_FALSE(view->isMapSceneOpen());
  EXPECT_FALSE(view->isNpcSceneOpen());
  ASSERT_TRUE(
      until([&] { return readCount(CMD_FIGHT_PAGE) > pages && view->fightState == COMBAT_START; }, 100));
  for (int i = 0; i < 5; ++i) step(0.1);
  EXPECT_EQ(readCount(CMD_FIGHT_PAGE), pages + 1);  // one spar, one page
  EXPECT_EQ(view->getTitle()->getString(), "扬州郊外");
  EXPECT_FALSE(view->getPanel()->isVisible());
}

// The shop on the default play (without its timed lines, so nothing covers its taps): a gold lot
// tapped twice is bought once, a reopened shop shows the goods left at once, and the day's free
// exchange turns the exchange-once caption into the paid one.
TEST_F(DevServer, TheShopBuysOnceForADoubleTapKeepsTheRestAndTheFreeExchangeIsUsed) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  hallScene* hall = hallOf(main);
  ASSERT_NE(hall, nullptr);
  const std::size_t lists = readCount(CMD_SHOP_LIST);
  app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_SHOP));
  ASSERT_TRUE(until([&] { return readCount(CMD_SHOP_LIST) > lists; }));
  shopLayer* shop = childOf<shopLayer>(hall);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->cards().size(), 8u);

  // The cheapest gold lot the purse covers.
  const long long gold = playerData::getInstance().propData["gold"].asInt64(0);
  shopItem* card = nullptr;
  long long cost = 0;
  for (const auto& [slot, c] : shop->cards()) {
    const Value& lot = playerData::getInstance().shopList.get(static_cast<double>(slot));
    const long long price = shopItem::lotPrice(lot);
    if (lot["gold"].flag() && price <= gold && (!card || price < cost)) {
      card = c.get();
      cost = price;
    }
  }
  ASSERT_NE(card, nullptr) << "no gold lot under " << gold;
  const std::string name = card->getItemName();
  const std::size_t buys = readCount(CMD_SHOP_BUY), changes = readCount(CMD_BASE_CHANGED);
  engine::Node* buy = engine::findByTag(card->getLayout(), shopItem::TAG_BUY);
  app().tapNode(buy);
  app().tapNode(buy);
  ASSERT_TRUE(until([&] { return readCount(CMD_SHOP_BUY) > buys; }));
  ASSERT_EQ(shop->cards().size(), 7u);

  // Reopened: the seven goods left show before the reply, and stay after it.
  app().tapNode(engine::findByTag(shop->getLayout(), TAG_EXIT));
  step(0);
  EXPECT_EQ(childOf<shopLayer>(hall), nullptr);
  const std::size_t again = readCount(CMD_SHOP_LIST);
  app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_SHOP));
  step(0);
  shop = childOf<shopLayer>(hall);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->cards().size(), 7u);
  ASSERT_TRUE(until([&] { return readCount(CMD_SHOP_LIST) > again; }));
  EXPECT_EQ(shop->cards().size(), 7u);
  // The server answers in order: a second buy sent by the double tap would have been answered
  // before this list.
  EXPECT_EQ(readCount(CMD_SHOP_BUY), buys + 1);
  EXPECT_EQ(readCount(CMD_BASE_CHANGED), changes + 1);
  EXPECT_EQ(playerData::getInstance().propData["gold"].asInt64(0), gold - cost);
  for (const auto& [slot, c] : shop->cards()) EXPECT_NE(c->getItemName(), name);

  // The exchange page: the free exchange, then the paid caption.
  app().tapNode(engine::findByTag(shop->getLayout(), shopLayer::TAG_EXCHANGE_TAB));
  step(0);
  auto caption = [&] {
    return engine::findByTag<engine::Text>(shop->getLayout(), shopLayer::TAG_ONCE_CAPTION)->getString();
  };
  EXPECT_EQ(caption(), "免费兑换");
  const std::size_t exchanges = readCount(CMD_SHOP_EXCHANGE_MONEY);
  app().tapNode(engine::findByTag(shop->getLayout(), shopLayer::TAG_EXCHANGE_ONCE));
  ASSERT_TRUE(until([&] { return readCount(CMD_SHOP_EXCHANGE_MONEY) > exchanges; }));
  EXPECT_EQ(caption(), "兑 换");
  EXPECT_FALSE(engine::findByTag(shop->getLayout(), shopLayer::TAG_REDPOINTS[0])->isVisible());
}

}  // namespace
