// The running desktop's end of the hand-over (platform/instance_handover.h): listens beside
// the lock it holds and reports each message of a later start.
#pragma once
#include <QObject>
#include <QStringList>

#include <string>

class QByteArray;
class QLocalServer;
class QLocalSocket;

namespace rondix {

class HandOverServer : public QObject {
  Q_OBJECT

 public:
  // Listens at `socketPath`, replacing a socket a killed holder left there. Only the lock's
  // holder may do this.
  explicit HandOverServer(const std::string& socketPath, QObject* parent = nullptr);
  ~HandOverServer() override;

  bool listening() const;

 signals:
  // The absolute paths a later start named (none when it named nothing). Answered already.
  void received(const QStringList& paths);

 private:
  void Accept();
  void Read(QLocalSocket* socket, QByteArray& bytes);

  QLocalServer* server_ = nullptr;
};

}  // namespace rondix
