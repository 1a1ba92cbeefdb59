// Files of a window test's temporary drive map, written and looked at on the host side.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

namespace zorw::test {

// The host path of `relative` ("c/A_Run/PomSoub/Obdobi1.Txt") inside the map `dir`.
inline std::string HostPathIn(const QTemporaryDir& dir, const std::string& relative) {
  return dir.path().toStdString() + "/" + relative;
}

// Writes `content` byte for byte to the host path, making its folders first.
inline void WriteHostPath(const std::string& path, const std::string& content) {
  const QString name = QString::fromStdString(path);
  QDir().mkpath(QFileInfo(name).path());
  QFile file(name);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(content.data(), qint64(content.size()));
}

inline bool HostPathExists(const std::string& path) {
  return QFile::exists(QString::fromStdString(path));
}

}  // namespace zorw::test
