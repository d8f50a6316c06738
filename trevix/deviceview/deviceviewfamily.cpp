/*
 * Turns a layout value into the object that builds that family's view. create only constructs: the
 * keys and widgets appear when the caller runs build() on the result, which is never null.
 */
#include "deviceview/deviceviewfamily.h"

#include "deviceview/gridviewfamilies.h"
#include "deviceview/keyboardviewfamilies.h"
#include "deviceview/knobviewfamilies.h"
#include "deviceview/pirrelviewfamily.h"
#include "deviceview/screenviewfamilies.h"

std::unique_ptr<DeviceViewFamily> DeviceViewFamily::create(DeviceViewLayout layout, KXDeviceDisplayWidget *view,
                                                           KXDeviceDisplayWidgetPrivate *state)
{
    using L = DeviceViewLayout;
    // There is no default label, so a compiler that checks enum switches can point out a new
    // layout without a case; until it gets one, that layout ends in the empty family.
    switch (layout) {
    case L::VelkorGrid:
    case L::RavlinGrid:
    case L::VelkorSGrid:
    case L::Treggo1Grid:
    case L::MarvekGrid:
    case L::FendolGrid:
    case L::SorvandGrid:
    case L::SorvandLargeGrid:
    // Nine layouts share this class, so it is the one family that is also handed the layout;
    // without it the object could not tell them apart.
    case L::TazmerMiniGrid: return std::make_unique<PlainGridViewFamily>(layout, view, state);
    case L::TazmerArea: return std::make_unique<TazmerViewFamily>(view, state);
    case L::GrelpArea: return std::make_unique<GrelpViewFamily>(view, state);
    case L::TebbinLayout: return std::make_unique<TebbinViewFamily>(view, state);
    case L::NevrokLayout: return std::make_unique<NevrokViewFamily>(view, state);
    case L::OrvoDreskLayout: return std::make_unique<OrvoDreskViewFamily>(view, state);
    case L::LorvaLayout: return std::make_unique<LorvaViewFamily>(view, state);
    case L::PirrelLayout: return std::make_unique<PirrelViewFamily>(view, state);
    case L::DunvelScreen: return std::make_unique<DunvelViewFamily>(view, state);
    case L::ObrechScreen: return std::make_unique<ObrechViewFamily>(view, state);
    case L::VarnokKeyboard: return std::make_unique<VarnokKeyboardViewFamily>(view, state);
    case L::TulkaroKeyboard: return std::make_unique<TulkaroKeyboardViewFamily>(view, state);
    case L::HadrixKeypad: return std::make_unique<HadrixKeypadViewFamily>(view, state);
    case L::JorskComposite:
    case L::TolvaneKeyboard: return std::make_unique<HiddenKeyViewFamily>(view, state);
    case L::VirtualDevice: return std::make_unique<VirtualDeviceViewFamily>(view, state);
    // These two leave the switch and reach the empty family below.
    case L::HadrixDialpad:
    case L::None: break;
    }
    return std::make_unique<EmptyViewFamily>(view, state);
}
