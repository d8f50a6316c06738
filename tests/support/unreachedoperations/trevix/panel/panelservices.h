#pragma once

#include <functional>

class QWidget;

struct PanelServices
{
    std::function<void()> openLibrary;
    std::function<void()> openEditor;
    std::function<void(int page)> changePage;
    std::function<bool()> onlyMentioned;
    static PanelServices &instance();
};

struct PanelClock
{
    std::function<int()> now;
    std::function<void(int ms)> sleep;
    std::function<void()> unused;
    static PanelClock system();
};
