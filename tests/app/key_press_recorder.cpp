#include "key_press_recorder.h"

#include <xcb/xinput.h>

#include <cstdlib>

namespace quorvel::test {

KeyPressRecorder::KeyPressRecorder(const QByteArray& display)
    : connection(xcb_connect(display.constData(), nullptr))
{
    if (xcb_connection_has_error(connection))
        return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // Raw events reach every client only from version 2.1 of the extension on.
    auto* version = xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool recentEnough = version && (version->major_version > 2 || version->minor_version >= 1);
    std::free(version);
    if (!recentEnough)
        return;
    inputOpcode = extension->major_opcode;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_input_xi_select_events(connection, root, 1, &mask.head);
    // Recording starts once the server has taken the selection.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    recording = true;
}

KeyPressRecorder::~KeyPressRecorder()
{
    xcb_disconnect(connection);
}

QList<std::uint8_t> KeyPressRecorder::takePresses()
{
    QList<std::uint8_t> presses;
    if (!recording)
        return presses;
    // A reply comes after every event the server sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC && generic->extension == inputOpcode &&
            generic->event_type == XCB_INPUT_RAW_KEY_PRESS)
            presses.append(std::uint8_t(reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event)->detail));
        std::free(event);
    }
    return presses;
}

} // namespace quorvel::test
