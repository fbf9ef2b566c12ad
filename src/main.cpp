// Start-up of the client: the build flags, the error trap, then the updater (which makes the
// application shell when it is done) or the application shell at once.
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "app/MyApp.h"
#include "app/common/errorTrap.h"
#include "app/replay/replaySystem.h"
#include "config.h"
#include "engine/app/Application.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/scheduler.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherScene.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// The first stop is taken up by the main loop; a second one, while the first is still waiting (an
// alert open, a frame stuck), ends the process at once.
void onStopSignal(int signal) {
  if (stopRequested) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
  // 1. The build flags, fixed for the whole run.
  setBuildFlags(BuildFlags::fromBuild());

  // 2. The error trap, before anything else can fail.
  errorTrap::shared().install();

  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);

  // The desktop shows a window at the design size; "--headless" runs the same client without one.
  bool headless = false;
  for (int i = 1; i < argc; ++i) headless = headless || std::strcmp(argv[i], "--headless") == 0;
  std::unique_ptr<engine::Backend> window;
  if (!headless) {
    engine::SdlWindow::Options options;
    options.title = "Wuxia";
    std::string whyNot;
    auto sdlWindow = engine::SdlWindow::create(options, &whyNot);
    if (!sdlWindow) {
      ENGINE_LOG_ERROR("start-up: %s; run with --headless to play without a window", whyNot.c_str());
      return 1;
    }
    // Alerts (the updater's, the error trap's) are message boxes over this window.
    engine::Device::shared().setWindow(sdlWindow->handle());
    window = std::move(sdlWindow);
  }
  engine::Application application(std::move(window), std::make_unique<engine::RealClock>());
  struct ForgetWindow {
    ~ForgetWindow() { engine::Device::shared().setWindow(nullptr); }
  } forgetWindow;

  // Answers to alerts and a stop asked by the system are taken up once a frame, inside a barrier.
  scheduleUpdateGlobal([](double) {
    engine::Device::shared().poll();
    if (stopRequested) {
      stopRequested = 0;
      if (MyApp* shell = MyApp::instance()) {
        shell->exit();
      } else {
        engine::Director::instance().end();
      }
    }
  });

  // 3./4. The file layer shows no notice for a missing file and keeps no cache of resolved paths, so
  // nothing needs to be switched off or emptied before the first scene.
  std::unique_ptr<MyApp> shell;
  auto startShell = [&](const std::string& version, bool showUpgradeLog) {
    shell = std::make_unique<MyApp>(version, showUpgradeLog);
    // The process ends at once only after the loop has let go of the scenes and the window.
    shell->setTerminator([](int) { engine::Director::instance().end(); });
    errorTrap::shared().setSdkErrorLog([](int errorId, const std::string& text) {
      if (MyApp* s = MyApp::instance()) s->agent().logError(errorId, text);
    });
    shell->run();
    if (!shell->getCurrentScene()) {
      // The scenes of the road into the world are not all built yet: keep the window with an empty scene.
      ENGINE_LOG_WARN("start-up: the first scene is not part of this build yet; showing an empty scene");
      engine::Director::instance().runWithScene(engine::Scene::create().get());
    }
  };
  bool started = engine::guarded("start-up", [&] {
    if (buildFlags().CONFIG_AUTOPATCH) {
      // The updater makes the shell once the scripts and resources are up to date; from then on
      // committed files are looked up ahead of the installed ones.
      LauncherScene::Options options;
      options.startShell = [&](const std::string& version, bool showUpgradeLog) {
        Launcher::useUpdateFolder();
        startShell(version, showUpgradeLog);
      };
      LauncherScene::start(std::move(options));
    } else {
      startShell("0.0.0", false);
    }
  });
  if (!started || (!buildFlags().CONFIG_AUTOPATCH && !shell)) {
    ENGINE_LOG_ERROR("start-up: the client could not be started; the client stops");
    return 1;
  }

  // Developers start the input recorder with --record or --replay; release builds ignore both.
  replaySystem::getInstance().startFromArguments(argc, argv, application);

  int code = application.run();
  shell.reset();
  return code;
}
