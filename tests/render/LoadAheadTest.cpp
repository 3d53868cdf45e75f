// Files read ahead on the worker: what decoded cleanly is handed over, and
// everything else is left to the main thread, so a warning or a box appears
// once, when the set-up opens the file, never from the worker.
#include "render/ImageFile.h"
#include "render/LoadAhead.h"
#include "render/OpenAssetImportMesh.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

namespace {

using rendertest::Rgba;
using rendertest::TempFolder;

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(LoadAhead, CleanImagesAreHandedOverAndTheRestReadAgainWhereOpened)
{
    TempFolder folder;
    testsupport::MessageRecorder recorder;
    std::vector<Rgba> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = Rgba{uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 101), 255};
    ASSERT_TRUE(rendertest::WriteImage(folder.Native("good.png"), 64, 64, 24, noise, FIF_PNG));
    ASSERT_TRUE(rendertest::WriteImage(folder.Native("opened.png"), 64, 64, 24, noise, FIF_PNG));
    ASSERT_TRUE(rendertest::WriteImage(folder.Native("whole.jpg"), 64, 64, 24, noise, FIF_JPEG));
    const std::string jpeg = rendertest::ReadText(folder.Native("whole.jpg"));
    folder.Write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    folder.Write("broken.png", "\x89PNG\r\n\x1a\n not really");

    testing::internal::CaptureStderr();
    {
        LoadAhead ahead({{folder.Game("good.png")},
                         {folder.Game("cut.jpg")},
                         {folder.Game("broken.png")},
                         {folder.Game("opened.png")}});
        FIBITMAP* good = ahead.TakeImage(folder.Game("good.png"));
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(good), 64u);
        FreeImage_Unload(good);
        // Asked once only: a second set-up reads the file itself.
        EXPECT_EQ(ahead.TakeImage(folder.Game("good.png")), nullptr);
        EXPECT_EQ(ahead.TakeImage(folder.Game("unlisted.png")), nullptr);
        // Both decoded on the worker by now (each take waits for its file); neither spoke.
        EXPECT_EQ(ahead.TakeImage(folder.Game("broken.png")), nullptr);
        // An image file handed the files takes its image from them.
        ImageFile opened;
        EXPECT_TRUE(opened.Open(folder.Game("opened.png"), &ahead));
        EXPECT_EQ(ahead.TakeImage(folder.Game("opened.png")), nullptr) << "taken by the open";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(recorder.messages.empty());

        testing::internal::CaptureStderr();
        ImageFile cut, broken;
        EXPECT_TRUE(cut.Open(folder.Game("cut.jpg"), &ahead)); // the decoder fills the rest with grey
        EXPECT_FALSE(broken.Open(folder.Game("broken.png"), &ahead));
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_GE(Count(errors, folder.Game("cut.jpg")), 1u) << errors;
    EXPECT_EQ(Count(errors, folder.Game("cut.jpg")), Count(errors, "FreeImage (JPEG)")) << errors;
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Cannot load image\n" + folder.Game("broken.png") + "\n");
}

TEST(LoadAhead, ModelsAreReadWithTheTexturesTheirMaterialsName)
{
    TempFolder folder;
    testsupport::MessageRecorder recorder;
    folder.Write("box/box.mtl", "newmtl skin\nKd 1 0 0\nmap_Kd skin.png\n");
    folder.Write("box/box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl skin\nf 1 2 3\n");
    ASSERT_TRUE(rendertest::WriteImage(folder.Native("box/skin.png"), 2, 2, 24, std::vector<Rgba>(4, Rgba{9, 9, 9, 255}),
                                       FIF_PNG));
    folder.Write("bad.fbx", "; FBX 7.4.0 project file\nthis is not a model {{{\n");

    LoadAhead ahead({{folder.Game("box/box.obj"), true}, {folder.Game("bad.fbx"), true}});
    const std::unique_ptr<Assimp::Importer> box = ahead.TakeModel(folder.Game("box/box.obj"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetScene(), nullptr);
    EXPECT_EQ(box->GetScene()->mMeshes[0]->mNumFaces, 1u);
    FIBITMAP* skin = ahead.TakeImage(folder.Game("box/skin.png"));
    EXPECT_NE(skin, nullptr);
    if (skin)
        FreeImage_Unload(skin);
    // A model that does not read is left for the set-up, whose box names assimp's reason.
    EXPECT_EQ(ahead.TakeModel(folder.Game("bad.fbx")), nullptr);
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
