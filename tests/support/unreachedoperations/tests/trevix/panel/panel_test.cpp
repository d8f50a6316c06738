#include "panel/panel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(Panel, ReachesWhatTheProgramDoesNot)
{
    PanelServices::instance().changePage = [](int) {};
    Panel panel;
    panel.setAddressProvider([](const QString &) { return QString(); });
    Panel::setMenuRunner([](int) { return 0; });
    QSignalSpy heard(&panel, &Panel::sigHeardByTests);
    panel.refreshForTests();
    emit panel.sigOnlyInTests();
}
