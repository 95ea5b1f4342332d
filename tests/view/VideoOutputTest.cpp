#include "view/VideoOutput.h"

#include <gtest/gtest.h>

// The start-up asks before any OpenGL is loaded whether the picture may go through it: a
// forced output answers alone, automatic follows the graphics driver, and the choice made
// later never picks OpenGL where the answer was no.
TEST(VideoOutputTest, OpenGLIsOnlyPossibleWhereTheStartUpPreparedForIt)
{
    const bool driver = VideoOutput::hasRenderNode();
    const struct {
        const char* preference;
        bool mayUseOpenGL;
    } cases[] = {{"software", false}, {" Software ", false}, {"opengl", true}, {"OpenGL", true}, {"auto", driver}, {"", driver}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preference);
        EXPECT_EQ(VideoOutput::mayChooseOpenGL(QString::fromLatin1(c.preference)), c.mayUseOpenGL);
        if (!c.mayUseOpenGL) {
            const VideoOutput::Choice choice = VideoOutput::choose(QString::fromLatin1(c.preference));
            EXPECT_EQ(choice.kind, VideoOutput::Kind::Software);
            EXPECT_TRUE(choice.renderer.isEmpty());
        }
    }
}
