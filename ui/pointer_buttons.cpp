// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointer_buttons.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

namespace klingenmass::platform {

namespace {

// A button event of the X Input extension, version 2, as the X server sends
// it and libxcb hands it on (with the full sequence number after the first
// 32 bytes).
struct DeviceButtonEvent {
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t deviceId;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t event;
    std::uint32_t child;
    std::uint32_t fullSequence;
    std::int32_t rootX;
    std::int32_t rootY;
    std::int32_t eventX;
    std::int32_t eventY;
    std::uint16_t buttonsLength;
    std::uint16_t valuatorsLength;
    std::uint16_t sourceId;
    std::uint8_t pad[2];
    std::uint32_t flags;
    std::uint32_t baseModifiers;
    std::uint32_t latchedModifiers;
    std::uint32_t lockedModifiers;
    std::uint32_t effectiveModifiers;
};
static_assert(offsetof(DeviceButtonEvent, eventType) == 8);
static_assert(offsetof(DeviceButtonEvent, deviceId) == 10);
static_assert(offsetof(DeviceButtonEvent, sourceId) == 56);
static_assert(offsetof(DeviceButtonEvent, effectiveModifiers) == 76);

constexpr std::uint8_t kGenericEvent = 35;
constexpr std::uint16_t kButtonPress = 4;
constexpr std::uint16_t kButtonRelease = 5;
// Left, middle and right; the wheel's buttons stay with the pointer, whose
// scrolling Qt reads together with its moves.
constexpr std::uint32_t kLastClickingButton = 3;
// Alt and the logo key: the window manager's bindings in a window.
constexpr std::uint32_t kWindowManagerModifiers = XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// A copy that has not come after this many later reports is not coming.
constexpr std::size_t kAwaitedCopies = 64;

struct Report {
    std::uint16_t device;
    std::uint16_t type;
    std::uint32_t button;
    std::uint32_t time;

    bool operator==(const Report &) const = default;
};

std::uint8_t InputExtensionOpcode(xcb_connection_t *connection)
{
    const char name[] = "XInputExtension";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present ? reply->major_opcode : 0;
}

class ButtonsFromDevice : public QObject, public QAbstractNativeEventFilter {
public:
    ButtonsFromDevice(QApplication &application, std::uint8_t opcode) : QObject(&application), opcode_(opcode)
    {
        application.installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *bytes = static_cast<std::uint8_t *>(message);
        if ((bytes[0] & 0x7F) != kGenericEvent || bytes[1] != opcode_)
            return false;
        // Every event of the extension carries its type at the same place;
        // only a button event is read any further.
        std::uint16_t eventType = 0;
        std::memcpy(&eventType, bytes + offsetof(DeviceButtonEvent, eventType), sizeof eventType);
        if (eventType != kButtonPress && eventType != kButtonRelease)
            return false;
        DeviceButtonEvent event;
        std::memcpy(&event, bytes, sizeof event);
        if (event.detail == 0 || event.detail > kLastClickingButton)
            return false;
        if (event.deviceId != event.sourceId)
            return CopyTaken(event);
        TakeFromDevice(bytes, event);
        return false;
    }

private:
    // Qt reads the pointer's reports only: the device's own report becomes
    // the pointer's.
    void TakeFromDevice(std::uint8_t *bytes, const DeviceButtonEvent &event)
    {
        const auto pointer = pointers_.constFind(event.sourceId);
        if (pointer == pointers_.cend() || QApplication::activePopupWidget() ||
            (event.effectiveModifiers & kWindowManagerModifiers))
            return;
        const std::uint16_t id = *pointer;
        std::memcpy(bytes + offsetof(DeviceButtonEvent, deviceId), &id, sizeof id);
        taken_.push_back({event.sourceId, event.eventType, event.detail, event.time});
        if (taken_.size() > kAwaitedCopies)
            taken_.pop_front();
    }

    // The pointer's copy of a report already taken from the device is
    // dropped; so are the reports before it whose copies were lost.
    bool CopyTaken(const DeviceButtonEvent &event)
    {
        pointers_.insert(event.sourceId, event.deviceId);
        const Report copy{event.sourceId, event.eventType, event.detail, event.time};
        for (auto report = taken_.begin(); report != taken_.end(); ++report) {
            if (*report == copy) {
                taken_.erase(taken_.begin(), report + 1);
                return true;
            }
        }
        return false;
    }

    const std::uint8_t opcode_;
    // Which pointer each device moves, as the pointer's copies tell.
    QHash<std::uint16_t, std::uint16_t> pointers_;
    std::deque<Report> taken_;
};

} // namespace

void TakeButtonsFromPointingDevice(QApplication &application)
{
    // Other platforms, the offscreen one among them, may answer for X11
    // without a connection to its server.
    auto *x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    if (const std::uint8_t opcode = InputExtensionOpcode(x11->connection()))
        new ButtonsFromDevice(application, opcode);
}

} // namespace klingenmass::platform
