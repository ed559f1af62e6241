#include <gtest/gtest.h>

#include <QFile>

TEST(Pictures, Placeholder) { EXPECT_TRUE(QFile::exists(PICTURES_DIR "/map.bmp")); }
