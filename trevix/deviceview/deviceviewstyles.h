#pragma once

// Style sheets several family layouts of the device view share.
namespace DeviceViewStyles {

// Information columns and strips, knob strips, side panels.
inline constexpr const char kFramed[] = "QWidget {    border-width: 2px; border-style: solid; border-color: rgb(71, 71, "
                                        "71); border-radius: 12px;   padding: 0px;   background-color: rgb(20, 20, 20);}";

} // namespace DeviceViewStyles
