// Services of the device the program runs on: its platform name, alerts with buttons, an install id,
// the installed application's version code, and the request to end the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Device {
 public:
  // Receives the 1-based index of the pressed button.
  using AlertCallback = std::function<void(int button)>;

  // Where alerts go. Auto shows an SDL message box when a window exists and records the alert
  // otherwise; Record keeps every alert pending until a test answers it.
  enum class AlertMode { Auto, Record };

  struct Alert {
    int id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    bool answered = false;
  };

  static Device& shared();

  // "linux" on our desktop. Tests set a phone's name (such as "android") to run the phone branches.
  const std::string& platformName() const { return platform; }
  void setPlatformNameForTests(std::string name) { platform = std::move(name); }

  // --- Alerts. The callback never runs inside alert(): it runs from poll() on the main loop, so a
  // caller may raise an alert from anywhere without being re-entered.
  int alert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
            AlertCallback callback = {});
  void setWindow(SDL_Window* window) { this->window = window; }
  void setAlertMode(AlertMode mode) { alertMode = mode; }
  const std::vector<Alert>& alerts() const { return alertList; }
  // Answers a recorded alert with a 1-based button index; its callback runs at the next poll().
  // False when there is no such alert, it was answered already, or the index is out of range.
  bool answerAlert(int id, int button);
  // Runs the callbacks of answered alerts. The main loop calls this once per frame.
  void poll();

  // --- A random 128-bit id of this installation, as 32 lower-case hexadecimal characters. Made once
  // and kept in a 0600 file in the writable folder. It is registered with the logger as a secret.
  std::string installId();

  // --- The installed package's version code where the platform's package manager has one. Our
  // desktop installs no such package and gives nothing; callers then use the build's own version.
  std::optional<int> appVersionCode() const { return versionCode; }
  void setAppVersionCodeForTests(std::optional<int> code) { versionCode = code; }

  // --- Ending the program: the main loop ends at its next turn.
  void requestExit();
  bool exitRequested() const { return exitCount > 0; }
  int exitRequestCount() const { return exitCount; }

  // Forgets alerts, the exit request, the cached install id and every test setting.
  void resetForTests();

 private:
  Device();

  struct PendingAnswer {
    int button;
    AlertCallback callback;
  };

  std::string platform;
  SDL_Window* window = nullptr;
  AlertMode alertMode = AlertMode::Auto;
  std::vector<Alert> alertList;
  std::vector<AlertCallback> alertCallbacks;  // by alert id - 1
  std::vector<PendingAnswer> answers;
  int nextAlertId = 1;
  std::string cachedInstallId;
  std::optional<int> versionCode;
  int exitCount = 0;
};

}  // namespace engine
