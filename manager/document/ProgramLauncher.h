// Starts the remote-control tool: a program with its argument vector (never
// a shell command line), or an address opened by the desktop's handler.
#pragma once

#include <QString>
#include <QStringList>

namespace trevlo {

class IProgramLauncher {
 public:
  virtual ~IProgramLauncher() = default;
  // Starts the program without waiting for it; false when it cannot start.
  virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
  // Opens the address with the desktop's handler for it.
  virtual bool OpenUrl(const QString& url) = 0;
};

class CDesktopLauncher final : public IProgramLauncher {
 public:
  bool StartDetached(const QString& program, const QStringList& arguments) override;
  bool OpenUrl(const QString& url) override;
};

}  // namespace trevlo
