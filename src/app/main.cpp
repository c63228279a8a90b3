#include "app/App.hpp"

#include <malloc.h>

int main(int argc, char** argv) {
  // Big blocks (pictures, buffers, a level's scene) are mapped on their own and given back when freed, rather
  // than left in the heap after the threshold would otherwise rise past them.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  return app::Main(argc, argv);
}
