#pragma once

#include "module/DLLMTCtrller.h"
#include "tests/module/TestManager.h"
#include "tests/module/TestProgramForm.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvx::test {

// A controller with a test host (answering version 8000) and the test program
// form class registered. Every notification and form event goes to `log`;
// every message dialog is answered with OK and its text kept in `dialogs`.
class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture();
    ~ControllerFixture() override;

    // Initialize with a complete set of start parameters.
    std::int32_t Start();
    // The form the controller created.
    TTestProgramForm& Form() const;
    int Count(const std::string& entry) const;

    std::unique_ptr<TDLLMTCtrller> controller;
    std::shared_ptr<TTestManager> manager;
    TEventLog log;
    std::vector<std::string> dialogs;
    // Answers the program form when it runs modally.
    std::function<void(TTestProgramForm&)> answerProgramForm;

private:
    plat::TModalHook m_previousHook;
};

plat::Variant StartParams();

} // namespace qvx::test
