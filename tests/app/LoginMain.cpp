// The login browser tests: the window's start-up pieces, and the browser engine as a test on this machine
// needs it. As root its sandbox cannot run; there is no GPU. The program itself never sets either.
#include "base/UiLanguage.h"

#include <gtest/gtest.h>

#include <QApplication>

// The engine's own libraries are not built with the sanitizers: their allocations are not ours to judge.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore\nleak:libQt6Gui\nleak:libfontconfig\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallUiTranslations(app, UiLanguage::Chinese); // the tests read the Chinese texts
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
