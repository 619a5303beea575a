// Event handlers as the forms' designer code wires them: one handler per
// event, called with the object that raised it.
#pragma once

#include <functional>

namespace forms {

// Event data; the forms' events carry none.
struct EventArgs {};

template <class Sender>
using EventHandler = std::function<void(Sender &sender, const EventArgs &e)>;

}  // namespace forms
