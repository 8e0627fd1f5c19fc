#include <QApplication>

#include "ui/application_class.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return marlowen::ApplicationClass(marlowen::builtInResources()).execute();
}
