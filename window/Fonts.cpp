#include "window/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QStandardPaths>
#include <algorithm>

namespace tintwright {

namespace {

// The wanted families this machine has, in order of preference: asking for a missing family
// first sends every font lookup through fontconfig's slow search for a substitute.
QStringList InstalledFamilies(const QStringList& wanted) {
  QStringList installed;
  for (const QString& family : wanted) {
    if (QFontDatabase::hasFamily(family)) installed << family;
  }
  return installed.isEmpty() ? wanted : installed;
}

// Empties the table tagged tag, if the face has one: its length in the table directory
// becomes 0, so that nothing reading the face finds any of it.
// Precondition: face is a single-face OpenType file (a 12-byte header, then one 16-byte
// record per table: tag, checksum, offset, length).
void EmptyTable(QByteArray& face, QByteArrayView tag) {
  if (face.size() < 12) return;
  const qsizetype tables = (static_cast<uchar>(face[4]) << 8) | static_cast<uchar>(face[5]);
  for (qsizetype record = 12; record < 12 + 16 * tables && record + 16 <= face.size(); record += 16) {
    if (QByteArrayView(face).sliced(record, 4) == tag) std::fill_n(face.begin() + record + 12, 4, '\0');
  }
}

}  // namespace

// The stand-in for "Courier New": Liberation Mono, which has its metrics. Debian may hold
// two faces of that name and style: fonts-liberation2's, which has the combining marks, and
// the older one of fonts-liberation, which has none. Qt keeps whichever of the two
// fontconfig lists last, and draws a mark its face lacks from another face, shaped apart
// from its letter: the mark lands on the next letter, or beyond a preview label's edge.
// So the face with the marks is added here, after the system's faces, and takes the place
// of the other.
// Its mark positions (GPOS) cover only basic Latin letters; a mark on a Cyrillic letter or
// on an accented one would stay where it is drawn, at the right edge of the letter and a
// capital's accent high, over the text box's frame. Without that table the shaper places
// every mark by the letter's own outline, centred over or under it, marks stacked in turn.
void AddCourierStandIn() {
  if (QFontDatabase::hasFamily("Courier New")) return;
  for (const char* path :
       {"fonts/truetype/liberation2/LiberationMono-Bold.ttf", "fonts/truetype/liberation/LiberationMono-Bold.ttf"}) {
    QFile file(QStandardPaths::locate(QStandardPaths::GenericDataLocation, path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    QByteArray face = file.readAll();
    if (!QRawFont(face, 16).supportsCharacter(QChar(0x0301))) continue;  // the older face
    EmptyTable(face, "GPOS");
    QFontDatabase::families();  // the system's faces first: a face added later replaces its namesake
    QFontDatabase::addApplicationFontFromData(face);
    return;
  }
}

QFont WindowFont() {
  QFont font;
  font.setFamilies(InstalledFamilies({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}));
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

QFont CourierFont() {
  QFont font;
  font.setFamilies(InstalledFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"}));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

}  // namespace tintwright
