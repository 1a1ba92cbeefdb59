/*
 * Reads a picture in a format the image classes recognise and writes it again as JPEG or bitmap,
 * both directions through one routine.
 */
#include "dialogs/pictures.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

#include "platform/drives.h"

namespace zorw {
namespace {

bool Convert(const std::string& source, const std::string& target, const char* format) {
  const std::optional<std::string> from = HostPath(source);
  const std::optional<std::string> to = HostPath(target);
  if (!from || !to) return false;
  // The source is decoded completely before the target is opened, so both may name the same file.
  QImage image;
  if (!image.load(QString::fromStdString(*from))) return false;
  QSaveFile file(QString::fromStdString(*to));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, format)) {
    // Drops what was written so far; an existing target keeps its content.
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

bool BmpToJpg(const std::string& source, const std::string& target) {
  return Convert(source, target, "JPG");
}

bool JpgToBmp(const std::string& source, const std::string& target) {
  return Convert(source, target, "BMP");
}

}  // namespace zorw
