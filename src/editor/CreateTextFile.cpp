#include "editor/CreateTextFile.hpp"

void CreateTextFile::fileWriter() {}

void CreateTextFile::SetNaming() {}

void CreateTextFile::setFormat(int number) {
  (void)number;
}
