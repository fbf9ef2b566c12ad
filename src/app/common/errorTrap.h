// The error trap: where every error that no handler caught ends up. The engine runs each handler (a
// timer, an input event, a socket event, a message) inside a barrier; an error ends that handler only,
// reaches the trap with its text and stack, and the program goes on with its next event.
//
// For each error the trap writes a block to the console. On phones in release builds it then sends a
// report to the server and to the channel SDK's error log and shows nothing; on the desktop, and on
// phones in other builds, it shows an alert titled with the version text offering "继续运行" (close the
// alert and go on) and "退出游戏" (end the program). Other platforms get the console lines only.
//
// The trap must not make things worse: it never throws, works before the application shell exists,
// and a handler that fails every frame gives one alert at a time, a bounded number of reports and a
// console that only grows logarithmically with the repeats.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

class errorTrap {
 public:
  // Sends a command with a body over the game connection (the connection fills this in once it exists).
  using PacketSender = std::function<void(int cmd, const std::string& body)>;
  // Hands a text with an error id to the channel SDK's error log.
  using SdkErrorLog = std::function<void(int errorId, const std::string& text)>;

  static constexpr const char* kContinue = "继续运行";
  static constexpr const char* kQuit = "退出游戏";
  // Distinct errors reported to the server and the SDK in one run; repeats of one error count once.
  static constexpr int kMaxReports = 10;
  // Distinct errors whose repeats are counted one by one; errors beyond are counted together.
  static constexpr std::size_t kMaxTracked = 64;

  static errorTrap& shared();

  // Makes this trap the engine's barrier handler.
  void install();

  // Handles one error. Never throws.
  void onError(const std::string& what, const std::string& stack) noexcept;

  void setPacketSender(PacketSender sender) { packetSender = std::move(sender); }
  void setSdkErrorLog(SdkErrorLog log) { sdkErrorLog = std::move(log); }

  // The body of the report: "{version=<version>,errorStack=<error>\n<stack>}", unquoted as the server
  // expects it, after the logger's redaction so no registered secret leaves the device.
  static std::string reportText(const std::string& version, const std::string& what,
                                const std::string& stack);

  // The version text of the application shell, which the shell hands in when it is made (and takes
  // back, empty, when it goes); before that, the application version code followed by ".unknown".
  static std::string currentVersion();
  void setVersionText(std::string text) { versionText = std::move(text); }

  bool alertOpen() const { return alertShowing; }
  int reportsSent() const { return reports; }

  // Test programs only: forgets what this run has seen and drops the hooks.
  void resetForTesting();

 private:
  enum class Reaction { Report, Alert, ConsoleOnly };
  static Reaction reactionFor(const std::string& platform, bool release);

  void handle(const std::string& what, const std::string& stack);
  // Counts the error; returns its count so far.
  long countOccurrence(const std::string& key);

  PacketSender packetSender;
  SdkErrorLog sdkErrorLog;
  std::string versionText;
  std::map<std::string, long> seen;  // error text and stack -> times seen
  long untracked = 0;
  int reports = 0;
  bool reportLimitLogged = false;
  bool alertShowing = false;
};
