#pragma once

// Typed connections only: connect(sender, &Sender::sigDone, receiver, &Receiver::onDone).
class Clean
{
public:
    const char *label() const { return "2 items (shown)"; }
};
