#pragma once

// The browser reads its environment once, when the first page is made: every test of this
// program runs with the switches and sandbox setting prepared before main.
namespace BrowserEnvironment {
bool prepared();
}
