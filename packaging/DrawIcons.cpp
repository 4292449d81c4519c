// Draws the icon theme's icons from the window's own 32 × 32 picture, so that a menu or a
// software centre shows the same picture as the window: PNGs enlarged by whole numbers, each
// pixel a square block (smoothing would blur the letters), and an SVG of one rectangle per run
// of same-coloured pixels in a row, which scales to any size without blurring either.
//
// Usage: draw_icons PICTURE.xpm OUTPUT_DIR
// writes OUTPUT_DIR/NxN/apps/tintwright.png for N = 32, 64, 128, 256 and
// OUTPUT_DIR/scalable/apps/tintwright.svg, laid out as the hicolor theme is.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdio>

namespace {

bool WritePng(const QImage& picture, int scale, const QString& folder) {
  const int size = picture.width() * scale;
  const QString directory = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
  return QDir().mkpath(directory) && picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                         .save(directory + QStringLiteral("/tintwright.png"), "PNG");
}

bool WriteSvg(const QImage& picture, const QString& folder) {
  const QString directory = folder + QStringLiteral("/scalable/apps");
  QFile file(directory + QStringLiteral("/tintwright.svg"));
  if (!QDir().mkpath(directory) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width() << "\" height=\"" << picture.height()
      << "\" viewBox=\"0 0 " << picture.width() << ' ' << picture.height() << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width();) {
      const QRgb colour = picture.pixel(x, y);
      int run = 1;
      while (x + run < picture.width() && picture.pixel(x + run, y) == colour) ++run;
      if (qAlpha(colour) != 0) {
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
            << QColor(colour).name() << "\"/>\n";
      }
      x += run;
    }
  }
  out << "</svg>\n";
  out.flush();
  return file.error() == QFile::NoError && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: draw_icons PICTURE.xpm OUTPUT_DIR\n");
    return 2;
  }
  const QImage picture = QImage(QString::fromLocal8Bit(argv[1]), "XPM").convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) {
    std::fprintf(stderr, "draw_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  for (int scale : {1, 2, 4, 8}) {
    if (!WritePng(picture, scale, folder)) {
      std::fprintf(stderr, "draw_icons: cannot write the %d-pixel icon\n", picture.width() * scale);
      return 1;
    }
  }
  if (!WriteSvg(picture, folder)) {
    std::fprintf(stderr, "draw_icons: cannot write the SVG icon\n");
    return 1;
  }
  return 0;
}
