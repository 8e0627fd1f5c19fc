#pragma once

#include <QJsonValue>
#include <chrono>
#include <string>
#include <vector>

// Opens pages in a real browser for tests: a headless Chromium driven through
// its DevTools protocol over a pair of pipes, without a network or a display.
namespace marlowen::testing {

// The Chromium program of the machine (/usr/bin/chromium, or chromium or
// chromium-browser on the PATH), or empty when there is none.
std::string chromiumPath();

// What a page did in the browser.
struct PageVisit {
  std::string failure;              // why the visit did not happen in full; empty when it did
  std::vector<std::string> errors;  // every error the page logged: console errors, uncaught
                                    // exceptions, failed loads, blocked requests
  QJsonValue result;                // the value of the expression
};

// Starts `browser` headless with a fresh profile and no network use, opens
// `url`, waits for its load event, evaluates the JavaScript `expression`
// there (waiting for it when it gives a promise; its value must be JSON) and
// closes the browser. Gives up after `timeout`, ending the browser.
PageVisit visitPage(const std::string& browser, const std::string& url, const std::string& expression,
                    std::chrono::seconds timeout);

}  // namespace marlowen::testing
