/*
 * Keeps the process-wide pointer to the current message port and falls back to a console port on
 * standard error while it is null.
 */
#include "platform/message_port.h"

#include <atomic>
#include <iostream>

#include "platform/console_port.h"

namespace zorw {
namespace {

std::atomic<MessagePort*> g_port{nullptr};

MessagePort& DefaultPort() {
  // Never deleted, so messages can still be shown while static objects are being destroyed.
  static auto* port = new ConsolePort(std::cerr);
  return *port;
}

}  // namespace

MessagePort& Port() {
  MessagePort* p = g_port.load();
  return p ? *p : DefaultPort();
}

void SetPort(MessagePort* port) {
  g_port.store(port);
}

}  // namespace zorw
