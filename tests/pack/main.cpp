// The tests of the picture-set tool need libvips started, as the tool's own entry does.
#include <gtest/gtest.h>

#include "pack/PictureLoader.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!StartPictureLoader(argv[0])) return 1;
  int code = RUN_ALL_TESTS();
  StopPictureLoader();
  return code;
}
