// The window tests run on real widgets, offscreen, in Chinese whatever the
// locale.
#include "base/UiLanguage.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the login browser's engine needs it first
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallUiTranslations(app, UiLanguage::Chinese); // the tests read the Chinese texts
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
