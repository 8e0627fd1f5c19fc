/*
 * Drives a headless Chromium so a test can load a page, evaluate an expression there and learn
 * which errors it logged. visitPage builds a session, whose constructor starts the browser, and
 * sends numbered commands through call, which reads messages until the answer with the same number
 * comes. Events read on the way are kept in a list, searched by waitFor and turned into error
 * texts at the end. One deadline covers the waiting for messages in the whole visit, and
 * exceptions end up as the visit's failure text.
 */
#include "tests/support/headless_chromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "tests/support/project_builder.h"

namespace marlowen::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A Chromium process and the two pipes of its DevTools protocol: it reads
// commands from its descriptor 3 and writes answers and events to its
// descriptor 4, each message a JSON text ended by a NUL byte.
class DevToolsSession {
 public:
  DevToolsSession(const std::string& browser, const fs::path& profile, Clock::time_point deadline)
      : deadline_(deadline), log_(profile / "chromium.log") {
    const std::vector<std::string> arguments = {
        browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-extensions", "--user-data-dir=" + profile.string(), "--remote-debugging-pipe", "about:blank"};
    // Built before the fork because allocating memory is not safe in the child. The pointers lead
    // into `arguments`, which must stay alive and unchanged until execv.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int commands[2], answers[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
    const int log = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe between fork and exec from here on.
      setpgid(0, 0);
      // The pipe ends are first copied to numbers from 10 up. With 0 to 2 in use, commands[0] may
      // already be 3, and dup2 of 3 onto 3 would leave its close-on-exec flag set, so the browser
      // would lose the pipe. Copies made by dup2 from another number have the flag cleared and
      // survive execv.
      const int in = fcntl(commands[0], F_DUPFD_CLOEXEC, 10);
      const int out = fcntl(answers[1], F_DUPFD_CLOEXEC, 10);
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      dup2(log, 1);
      dup2(log, 2);
      dup2(in, 3);
      dup2(out, 4);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // If the parent kept answers[1] open, a browser that ended would not show as end of file in
    // next(), and the wait would last until the deadline.
    close(log);
    close(commands[0]);
    close(answers[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    if (pid_ < 0) throw std::runtime_error("cannot start " + browser);
  }

  ~DevToolsSession() {
    if (toBrowser_ >= 0) close(toBrowser_);
    if (fromBrowser_ >= 0) close(fromBrowser_);
    // Give the browser a moment to end by itself after Browser.close, then
    // end its process group.
    for (int tries = 0; tries < 50; ++tries) {
      // With 50 tries of 100 ms, this wait can add about 5 seconds to the visit's own deadline.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(100'000);
    }
    // The negative number addresses the process group the child made with setpgid, so helper
    // processes in it end too. The last waitpid collects the killed browser, leaving no zombie.
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  DevToolsSession(const DevToolsSession&) = delete;
  DevToolsSession& operator=(const DevToolsSession&) = delete;

  // Sends a command (to the page's session when `session` is not empty)
  // and returns its number.
  int send(const QString& method, const QJsonObject& params = {}, const QString& session = {}) {
    const int id = nextId_++;
    QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
    if (!session.isEmpty()) message["sessionId"] = session;
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    // write may take just part of the bytes, so the loop goes on from where it stopped, up to and
    // including the NUL.
    for (qsizetype sent = 0; sent < bytes.size();) {
      const ssize_t written =
          write(toBrowser_, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent));
      if (written <= 0) throw std::runtime_error("the browser stopped reading" + logTail());
      sent += written;
    }
    return id;
  }

  // Sends a command and returns its result, keeping the events that come
  // before it.
  QJsonObject call(const QString& method, const QJsonObject& params = {}, const QString& session = {}) {
    const int id = send(method, params, session);
    for (;;) {
      const QJsonObject answer = next();
      // Events have no id, and toInt() then gives 0, which matches no command because numbers
      // start at 1. next() has already stored them, so skipping loses nothing.
      if (answer.value("id").toInt() != id) continue;
      if (answer.contains("error")) {
        throw std::runtime_error(method.toStdString() + " failed: " +
                                 QJsonDocument(answer.value("error").toObject()).toJson().toStdString());
      }
      return answer.value("result").toObject();
    }
  }

  // Waits for the event `method`, looking at the events from number `from` on.
  void waitFor(const QString& method, std::size_t from) {
    // Stored events are searched before next() reads more, so one that arrived during an earlier
    // call is found. If the event never comes, next() throws at the deadline.
    for (std::size_t seen = from;; next()) {
      for (; seen < events.size(); ++seen) {
        if (events[seen].value("method").toString() == method) return;
      }
    }
  }

  std::vector<QJsonObject> events;

 private:
  // The next message; an event is also kept in `events`.
  QJsonObject next() {
    for (;;) {
      // One read may bring several messages or part of one, so bytes after the first NUL stay
      // buffered for later calls. fromRawData does not copy, which is why parsing comes before the
      // erase.
      const std::size_t end = buffer_.find('\0');
      if (end != std::string::npos) {
        const QJsonObject message =
            QJsonDocument::fromJson(QByteArray::fromRawData(buffer_.data(), static_cast<qsizetype>(end))).object();
        buffer_.erase(0, end + 1);
        if (message.contains("method")) events.push_back(message);
        return message;
      }
      // This is what remains of the whole visit's time, not a fresh allowance for one message.
      // Less than a millisecond is cut to 0 and counts as too late.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      pollfd ready{fromBrowser_, POLLIN, 0};
      if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
        throw std::runtime_error("the browser did not answer in time" + logTail());
      }
      char chunk[65536];
      const ssize_t got = read(fromBrowser_, chunk, sizeof chunk);
      if (got <= 0) throw std::runtime_error("the browser ended" + logTail());
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  std::string logTail() const {
    const std::string log = readFile(log_);
    return "; its log ends: " + log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  }

  Clock::time_point deadline_;
  fs::path log_;
  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int nextId_ = 1;
  std::string buffer_;
};

// The errors among the events a page sent.
std::vector<std::string> loggedErrors(const std::vector<QJsonObject>& events) {
  std::vector<std::string> errors;
  for (const QJsonObject& event : events) {
    const QString method = event.value("method").toString();
    const QJsonObject params = event.value("params").toObject();
    if (method == "Runtime.exceptionThrown") {
      const QJsonObject details = params.value("exceptionDetails").toObject();
      errors.push_back("exception: " + details.value("text").toString().toStdString() + " " +
                       details.value("exception").toObject().value("description").toString().toStdString());
    } else if (method == "Runtime.consoleAPICalled") {
      const QString type = params.value("type").toString();
      if (type != "error" && type != "assert") continue;
      std::string text = "console." + type.toStdString() + ":";
      for (const QJsonValue argument : params.value("args").toArray()) {
        text += " " + argument.toObject().value("value").toVariant().toString().toStdString();
      }
      errors.push_back(text);
    } else if (method == "Log.entryAdded") {
      const QJsonObject entry = params.value("entry").toObject();
      if (entry.value("level").toString() != "error") continue;
      errors.push_back("log: " + entry.value("text").toString().toStdString() + " " +
                       entry.value("url").toString().toStdString());
    }
  }
  return errors;
}

}  // namespace

std::string chromiumPath() {
  if (access("/usr/bin/chromium", X_OK) == 0) return "/usr/bin/chromium";
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  // Folders are tried in PATH order, and in each one chromium before chromium-browser. An unset
  // PATH gives no folders.
  for (std::string folder; std::getline(folders, folder, ':');) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const fs::path candidate = fs::path(folder) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return {};
}

PageVisit visitPage(const std::string& browser, const std::string& url, const std::string& expression,
                    std::chrono::seconds timeout) {
  // A browser that ends early must not end the test through SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  // Declared outside the try block to outlive the session: the browser must have ended before its
  // profile folder, which also holds its log, is removed.
  const TempDir profile;
  PageVisit visit;
  try {
    DevToolsSession browserSession(browser, profile.path(), Clock::now() + timeout);
    const QString target =
        browserSession.call("Target.createTarget", {{"url", "about:blank"}}).value("targetId").toString();
    const QString session = browserSession.call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})
                                .value("sessionId")
                                .toString();
    for (const char* domain : {"Runtime.enable", "Log.enable", "Page.enable"}) {
      browserSession.call(domain, {}, session);
    }
    // Counted before navigating, because the load event may be read while call still waits for the
    // answer to Page.navigate. Starting here finds it and passes over earlier load events.
    const std::size_t eventsBefore = browserSession.events.size();
    const QJsonObject navigation = browserSession.call("Page.navigate", {{"url", QString::fromStdString(url)}}, session);
    if (navigation.contains("errorText")) {
      visit.failure = "cannot open " + url + ": " + navigation.value("errorText").toString().toStdString();
    } else {
      browserSession.waitFor("Page.loadEventFired", eventsBefore);
      const QJsonObject evaluation =
          browserSession.call("Runtime.evaluate",
                              {{"expression", QString::fromStdString(expression)},
                               {"awaitPromise", true},
                               {"returnByValue", true}},
                              session);
      if (evaluation.contains("exceptionDetails")) {
        visit.failure = "the expression failed: " +
                        QJsonDocument(evaluation.value("exceptionDetails").toObject()).toJson().toStdString();
      }
      visit.result = evaluation.value("result").toObject().value("value");
    }
    // Covers the events read so far, also after a failed navigation or expression. When a call
    // throws earlier, the list stays empty.
    visit.errors = loggedErrors(browserSession.events);
    browserSession.send("Browser.close");
  } catch (const std::exception& error) {
    visit.failure = error.what();
  }
  return visit;
}

}  // namespace marlowen::testing
