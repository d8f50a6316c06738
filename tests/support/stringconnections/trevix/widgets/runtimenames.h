#pragma once

// What its source calls through: a method's name (refused there) and a function object.
class RuntimeNames : public QObject
{
    QByteArray m_slotName;
    std::function<void()> m_next;
};
