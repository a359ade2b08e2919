/*
 * Plays the other side of two X client exchanges against a window under test, each on a fresh
 * Connection. ClickCloseBox sends one WM_PROTOCOLS message and syncs before disconnecting.
 * DropData acts as an XDND source: it creates a hidden window, gets a server timestamp, owns
 * XdndSelection, sends enter and position, then leaves or drops depending on the status answer.
 * While it waits, selection requests are served by the answer lambda, which fills in the returned
 * outcome.
 */
#include "support/x_client.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace rondix::fixture {
namespace {

constexpr uint32_t kXdndVersion = 5;

// Owns one xcb connection; root stays 0 when connecting failed, and ok() tests only that.
struct Connection {
  explicit Connection(const std::string& display)
      : c(xcb_connect(display.c_str(), nullptr)),
        root(xcb_connection_has_error(c) ? 0
                                         : xcb_setup_roots_iterator(xcb_get_setup(c)).data->root) {}
  ~Connection() { xcb_disconnect(c); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool ok() const { return root != 0; }

  // Interns with only_if_exists off, so an unknown name is created on the server; a failed reply
  // gives XCB_ATOM_NONE.
  xcb_atom_t Atom(const char* name) const {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  // Sends a 32-bit client message: words past the fifth are dropped and missing ones stay zero.
  // With the empty default mask, the server delivers it to the client that created `to`.
  void Send(xcb_window_t to, xcb_window_t about, xcb_atom_t type, std::vector<uint32_t> data,
            uint32_t mask = XCB_EVENT_MASK_NO_EVENT) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = about;
    event.type = type;
    for (size_t i = 0; i < data.size() && i < 5; ++i) event.data.data32[i] = data[i];
    xcb_send_event(c, 0, to, mask, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
  }

  // Returns once the server has handled every request sent before: a connection closed
  // right after a request may lose it.
  void Sync() const { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

  xcb_connection_t* c;
  xcb_window_t root;
};

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

Event Next(xcb_connection_t* c) { return Event(xcb_wait_for_event(c), &std::free); }

}  // namespace

bool ClickCloseBox(const std::string& display, uint32_t window) {
  Connection x(display);
  if (!x.ok()) return false;
  x.Send(window, window, x.Atom("WM_PROTOCOLS"), {x.Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
  x.Sync();
  return true;
}

DropOutcome DropData(const std::string& display, uint32_t window, int x, int y,
                     const std::string& mimeType, const std::string& data) {
  DropOutcome outcome;
  Connection conn(display);
  if (!conn.ok()) return outcome;
  xcb_connection_t* c = conn.c;
  const xcb_atom_t enter = conn.Atom("XdndEnter"), position = conn.Atom("XdndPosition"),
                   status = conn.Atom("XdndStatus"), drop = conn.Atom("XdndDrop"),
                   finished = conn.Atom("XdndFinished"), leave = conn.Atom("XdndLeave"),
                   selection = conn.Atom("XdndSelection"), copy = conn.Atom("XdndActionCopy"),
                   type = conn.Atom(mimeType.c_str());

  // The source's own window: it owns the selection and receives the target's answers.
  const xcb_window_t source = xcb_generate_id(c);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, source, conn.root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  // A server timestamp, from a property change of our own, for the selection and the messages.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, source, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(c);
  xcb_timestamp_t now = XCB_CURRENT_TIME;
  // XCB_CURRENT_TIME is zero, so this loops until a PropertyNotify brings a real server time;
  // other events are discarded.
  while (now == XCB_CURRENT_TIME) {
    Event e = Next(c);
    if (!e) return outcome;
    // The top bit of response_type marks events delivered by SendEvent, so it is masked off before
    // the code is compared.
    if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
      now = reinterpret_cast<xcb_property_notify_event_t*>(e.get())->time;
  }
  xcb_set_selection_owner(c, source, selection, now);

  const auto answer = [&](const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t reply{};
    reply.response_type = XCB_SELECTION_NOTIFY;
    reply.time = request.time;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    // Stays NONE for any other target, which tells the requestor the conversion was refused.
    reply.property = XCB_ATOM_NONE;
    if (request.target == type) {
      reply.property = request.property != XCB_ATOM_NONE ? request.property : request.target;
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, reply.property, type, 8,
                          static_cast<uint32_t>(data.size()), data.data());
      outcome.dataTaken = true;
    }
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&reply));
    xcb_flush(c);
  };
  // Waits for the target's message `kind`, answering its requests for the data meanwhile.
  const auto await = [&](xcb_atom_t kind) -> Event {
    for (;;) {
      Event e = Next(c);
      if (!e) return e;
      const uint8_t code = e->response_type & 0x7f;
      if (code == XCB_SELECTION_REQUEST) {
        answer(*reinterpret_cast<xcb_selection_request_event_t*>(e.get()));
      } else if (code == XCB_CLIENT_MESSAGE &&
                 reinterpret_cast<xcb_client_message_event_t*>(e.get())->type == kind) {
        return e;
      }
    }
  };

  // data[1] carries the version in its top byte; its bit 0 is clear, so the offered types are
  // data[2..4], here only `type`.
  conn.Send(window, window, enter, {source, kXdndVersion << 24, type, 0, 0});
  // Root coordinates are packed with x in the high and y in the low 16 bits: x 100, y 50 gives
  // 6553650. data[3] is the timestamp, data[4] the proposed action.
  conn.Send(window, window, position,
            {source, 0, (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y), now, copy});
  Event reply = await(status);
  if (!reply) return outcome;
  // Bit 0 of the status message's data[1] is set when the target will take a drop.
  outcome.accepted =
      (reinterpret_cast<xcb_client_message_event_t*>(reply.get())->data.data32[1] & 1) != 0;
  if (!outcome.accepted) {
    // Ends the exchange that enter began, without dropping.
    conn.Send(window, window, leave, {source, 0, 0, 0, 0});
    return outcome;
  }
  conn.Send(window, window, drop, {source, 0, now, 0, 0});
  // Any XdndFinished counts; a broken connection leaves finished false. The data request is
  // answered inside await before it arrives.
  outcome.finished = static_cast<bool>(await(finished));
  return outcome;
}

}  // namespace rondix::fixture
