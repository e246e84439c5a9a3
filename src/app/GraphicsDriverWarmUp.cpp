#include "app/GraphicsDriverWarmUp.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QThreadPool>

namespace ostrel {

void warmUpGraphicsDriver() {
  if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
  QThreadPool::globalInstance()->start([] {
    // A context that is made and dropped at once: making it loads the driver, which stays.
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    context.create();
  });
}

}  // namespace ostrel
