#pragma once

// A namespace that holds a class of its own name: a call qualified by the namespace still
// reaches the namespace's functions.
namespace panelrpc {

class panelrpc
{
    int code = 0;
};

int reply();

}
