#pragma once
// Waits from the event loop until a condition holds. Unlike Qt Test's
// QTRY_* macros, which report only inside a Qt Test run, it returns whether
// the condition came true, for a gtest check to fail on:
//   ASSERT_TRUE(waitUntil([&] { return done; })) << "what did not happen";
#include <QTest>

namespace vektrano::test {

template <typename Condition>
[[nodiscard]] bool waitUntil(Condition condition, int timeoutMs = 5000) {
  return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace vektrano::test
