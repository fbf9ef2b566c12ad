#include "engine/platform/Device.h"

#include <SDL.h>
#include <openssl/rand.h>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/Digest.h"
#include "engine/platform/ProtectedStorage.h"

namespace engine {

namespace {

bool isInstallId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Shows a blocking message box; the 1-based index of the pressed button, or 0 when none could be shown.
int showMessageBox(SDL_Window* window, const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons) {
  std::vector<SDL_MessageBoxButtonData> data(buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    data[i].flags = 0;
    if (i == 0) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i + 1 == buttons.size()) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data[i].buttonid = static_cast<int>(i + 1);
    data[i].text = buttons[i].c_str();
  }
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
#ifdef SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT
  box.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
#endif
  box.window = window;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    ENGINE_LOG_WARN("alert could not be shown: %s", SDL_GetError());
    return 0;
  }
  // Closing the box without a button counts as its last button, the usual way out.
  return pressed > 0 ? pressed : static_cast<int>(buttons.size());
}

}  // namespace

Device::Device() : platform("linux") {}

Device& Device::shared() {
  static Device instance;
  return instance;
}

int Device::alert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                  AlertCallback callback) {
  if (buttons.empty()) buttons.emplace_back("OK");
  Alert record;
  record.id = nextAlertId++;
  record.title = title;
  record.message = message;
  record.buttons = std::move(buttons);
  ENGINE_LOG_INFO("alert: %s: %s", title.c_str(), message.c_str());
  alertList.push_back(record);
  alertCallbacks.push_back(std::move(callback));

  if (alertMode == AlertMode::Auto && window != nullptr) {
    int pressed = showMessageBox(window, record.title, record.message, record.buttons);
    if (pressed > 0) answerAlert(record.id, pressed);
  }
  return record.id;
}

bool Device::answerAlert(int id, int button) {
  if (id < 1 || id > static_cast<int>(alertList.size())) return false;
  Alert& record = alertList[static_cast<size_t>(id - 1)];
  if (record.answered || button < 1 || button > static_cast<int>(record.buttons.size())) return false;
  record.answered = true;
  answers.push_back({button, std::move(alertCallbacks[static_cast<size_t>(id - 1)])});
  alertCallbacks[static_cast<size_t>(id - 1)] = nullptr;
  return true;
}

void Device::poll() {
  // A callback may raise a new alert or answer one; those wait for the next poll.
  std::vector<PendingAnswer> due;
  due.swap(answers);
  for (auto& answer : due) {
    if (answer.callback) answer.callback(answer.button);
  }
}

std::string Device::installId() {
  if (!cachedInstallId.empty()) return cachedInstallId;
  ProtectedStorage store(Files::shared().writablePath() + "install_id.dat");
  std::string id;
  if (auto saved = store.load(); saved && isInstallId(*saved)) {
    id = *saved;
  } else {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
      ENGINE_LOG_ERROR("no random source for the install id");
      return {};
    }
    id = Digest::toHex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
    // Losing the file costs a new id at the next start, nothing more; this run keeps its id.
    if (!store.save(id)) ENGINE_LOG_WARN("install id could not be stored");
  }
  // The id logs the device in (with its digest as the password), so neither may reach the console.
  Logger::addSecretValue(id);
  Logger::addSecretValue(Digest::md5Hex(id));
  cachedInstallId = id;
  return id;
}

void Device::requestExit() {
  ++exitCount;
  ENGINE_LOG_INFO("exit requested");
}

void Device::resetForTests() {
  platform = "linux";
  window = nullptr;
  alertMode = AlertMode::Auto;
  alertList.clear();
  alertCallbacks.clear();
  answers.clear();
  nextAlertId = 1;
  cachedInstallId.clear();
  versionCode.reset();
  exitCount = 0;
}

}  // namespace engine
