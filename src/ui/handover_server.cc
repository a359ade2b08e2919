/*
 * Accepts local-socket connections beside the held lock, gathers each connection's bytes until
 * DecodeHandOver reports a whole message, answers it with one byte and emits its paths as
 * received. A peer of another user is refused at once. Each accepted connection gets its own
 * shared buffer, which both the readyRead handler and the first direct Read fill. A malformed
 * message, or one still incomplete past kMaxHandOverBytes, aborts the connection.
 */
#include "ui/handover_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

#include "platform/instance_handover.h"

namespace rondix {
namespace {

// Asks the kernel for the connecting process's credentials through SO_PEERCRED; a failed query
// counts as another user, so the connection is refused.
bool SameUser(const QLocalSocket* socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                    &size) == 0 &&
         peer.uid == getuid();
}

}  // namespace

HandOverServer::HandOverServer(const std::string& socketPath, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  const QString path = QString::fromStdString(socketPath);
  // Owner-only access on the socket file; SameUser still checks each peer.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(path);  // what a killed holder left; we hold the lock
  server_->listen(path);
  connect(server_, &QLocalServer::newConnection, this, &HandOverServer::Accept);
}

HandOverServer::~HandOverServer() {
  // The socket goes with the window, so a later start finds nobody rather than a dead end.
  if (server_->isListening()) server_->close();
}

bool HandOverServer::listening() const { return server_->isListening(); }

void HandOverServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // Every socket deletes itself once disconnected, whether it was refused here or aborted or
    // answered in Read.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!SameUser(socket)) {
      socket->abort();
      continue;
    }
    // Shared with the lambda, so the bytes gathered so far last as long as the readyRead
    // connection.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket, buffer] { Read(socket, *buffer); });
    Read(socket, *buffer);  // bytes may have come with the connection
  }
}

void HandOverServer::Read(QLocalSocket* socket, QByteArray& bytes) {
  bytes += socket->readAll();
  const DecodedHandOver message =
      DecodeHandOver(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  // Only an incomplete message within the size limit waits for more bytes; past the limit it is
  // handled as a bad one.
  if (message.state == DecodedHandOver::State::Incomplete &&
      static_cast<size_t>(bytes.size()) <= kMaxHandOverBytes) {
    return;
  }
  bytes.clear();
  if (message.state != DecodedHandOver::State::Complete) {
    socket->abort();
    return;
  }
  // The one-byte answer tells the later start its message arrived, before the paths are handed on.
  socket->write(&kHandOverAnswer, 1);
  socket->flush();
  socket->disconnectFromServer();
  QStringList paths;
  for (const std::string& path : message.paths) paths << QString::fromStdString(path);
  emit received(paths);
}

}  // namespace rondix
