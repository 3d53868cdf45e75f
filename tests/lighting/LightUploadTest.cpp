// Lights reach a linked program under the names and indices the shaders use.
#include "LightProbe.h"

#include "support/Fakes.h"
#include "support/GLContext.h"


#include <memory>
#include <string>

using lightingtest::LightProbe;
using lightingtest::RegistryGuard;

namespace {

// Reads uniforms back from the probe's linked program, so each expectation compares what GL holds
// after UploadLights with the light object it came from.
class LightUpload : public testsupport::GLTest {
protected:
    // The probe makes GL objects, so it waits for the fixture's context.
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the probe would still be built.
        if (HasFatalFailure())
            return; // no context: nothing below can run
        probe = std::make_unique<LightProbe>();
    }
    void TearDown() override
    {
        // The probe's destructor deletes a vertex array and so needs the context. Members are
        // destroyed only after TearDown, which would be too late. After a SetUp that returned
        // early the pointer is null and this does nothing.
        probe.reset();
        GLTest::TearDown();
    }

    // For a name that is not active the location is -1. The expectation does not stop the test; GL
    // then writes nothing and the start value comes back, so the caller's comparison fails too.
    int Int(const std::string& name)
    {
        const GLint location = glGetUniformLocation(probe->program.handle, name.c_str());
        EXPECT_NE(location, -1) << name << " is not an active uniform";
        GLint value = -12345;
        glGetUniformiv(probe->program.handle, location, &value);
        return value;
    }
    // N must equal the uniform's component count: GL writes as many floats as the uniform has,
    // starting at value.x, so a vec4 read with N = 3 would run past the vector.
    template <int N>
    glm::vec<N, float> Floats(const std::string& name)
    {
        const GLint location = glGetUniformLocation(probe->program.handle, name.c_str());
        EXPECT_NE(location, -1) << name << " is not an active uniform";
        glm::vec<N, float> value(-12345.0f);
        glGetUniformfv(probe->program.handle, location, &value.x);
        return value;
    }
    float Float(const std::string& name) { return Floats<1>(name).x; }

    // The element is the name up to the dot: "gPointLights[1]" gives "gPointLights[1].isOn". Exact
    // comparison of floats works because upload and read-back do no arithmetic on them.
    void ExpectLight(const std::string& element, const Light& light)
    {
        EXPECT_EQ(Int(element + ".isOn"), light.isOn) << element;
        EXPECT_EQ(Floats<4>(element + ".color"), light.color) << element;
        EXPECT_EQ(Float(element + ".ambient"), light.ambient) << element;
        EXPECT_EQ(Float(element + ".diffuse"), light.diffuse) << element;
        EXPECT_EQ(Float(element + ".specular"), light.specular) << element;
    }
    // Takes spot lights too, through their PointLight base; the element then names the spot array.
    void ExpectPointLight(const std::string& element, const PointLight& light)
    {
        ExpectLight(element, light);
        EXPECT_EQ(Floats<3>(element + ".position"), light.position) << element;
        EXPECT_EQ(Float(element + ".range"), light.range) << element;
        EXPECT_EQ(Float(element + ".attenuation.c0"), light.attenuation.c0) << element;
        EXPECT_EQ(Float(element + ".attenuation.c1"), light.attenuation.c1) << element;
        EXPECT_EQ(Float(element + ".attenuation.c2"), light.attenuation.c2) << element;
    }

    // The fixture is made anew for each test, so every test starts with empty lists.
    RegistryGuard guard;
    // Exists before SetUp builds the probe, so messages from building the program are recorded as
    // well.
    testsupport::MessageRecorder boxes;
    std::unique_ptr<LightProbe> probe;
};

// Distinct values in every field, so a member written to the wrong name shows.
std::shared_ptr<PointLight> MakePointLight(float seed, int isOn)
{
    // Seed 1 gives colour 1.0 to 1.3, factors 1.4 to 1.6, attenuation 1.7 to 1.9, position (2, 3,
    // 4) and range 21. Another seed shifts every member but isOn, so a swap between two lamps
    // shows too.
    auto light = std::make_shared<PointLight>();
    light->isOn = isOn;
    light->color = glm::vec4(seed, seed + 0.1f, seed + 0.2f, seed + 0.3f);
    light->ambient = seed + 0.4f;
    light->diffuse = seed + 0.5f;
    light->specular = seed + 0.6f;
    light->position = glm::vec3(seed + 1.0f, seed + 2.0f, seed + 3.0f);
    light->range = seed + 20.0f;
    light->attenuation = {seed + 0.7f, seed + 0.8f, seed + 0.9f};
    return light;
}

} // namespace

TEST_F(LightUpload, EveryMemberOfEveryListReachesTheProgram)
{
    ASSERT_TRUE(probe->program.Valid());
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front().text;

    auto sun = std::make_shared<DirectionalLight>();
    sun->color = glm::vec4(1.0f, 0.9f, 0.8f, 0.7f);
    sun->ambient = 0.7f;
    sun->diffuse = 0.6f;
    sun->specular = 0.5f;
    sun->direction = glm::vec3(1.0f, -2.0f, 1.0f);
    AddLight(sun);

    // The first lamp is off: it still takes index 0, the second stays at 1.
    const auto offLamp = MakePointLight(1.0f, 0);
    const auto onLamp = MakePointLight(3.0f, 1);
    AddLight(offLamp);
    AddLight(onLamp);

    auto leftLamp = std::make_shared<SpotLight>();
    // Assigns just the PointLight part of the spot light; the aim, the cut-off angle and the
    // exponent follow separately.
    static_cast<PointLight&>(*leftLamp) = *MakePointLight(5.0f, 1);
    leftLamp->direction = glm::vec3(0.0f, -0.5f, 1.0f);
    leftLamp->cutOffAngle = 0.6981317f;
    leftLamp->expFactor = 1.5f;
    // The copy differs in isOn, position.x (-4 instead of 6) and expFactor (2.5 instead of 1.5),
    // which tells index 1 from index 0.
    auto rightLamp = std::make_shared<SpotLight>(*leftLamp);
    rightLamp->isOn = 0;
    rightLamp->position.x = -4.0f;
    rightLamp->expFactor = 2.5f;
    AddLight(leftLamp);
    AddLight(rightLamp);

    // The program is in use before the upload, as in LightProbe::Draw. Reading back goes by handle
    // instead.
    probe->program.Use();
    UploadLights(probe->program);

    EXPECT_EQ(Int("directionalLightCount"), 1);
    // The counts include lamps that are off: one of the two point lamps and one of the two spots
    // are.
    EXPECT_EQ(Int("pointLightCount"), 2);
    EXPECT_EQ(Int("spotLightCount"), 2);

    ExpectLight("gDirectionalLights[0]", *sun);
    // The direction arrives as stored, (1, -2, 1), not brought to unit length.
    EXPECT_EQ(Floats<3>("gDirectionalLights[0].direction"), sun->direction);

    ExpectPointLight("gPointLights[0]", *offLamp);
    ExpectPointLight("gPointLights[1]", *onLamp);

    const std::shared_ptr<SpotLight> lamps[] = {leftLamp, rightLamp};
    for (int i = 0; i < 2; ++i) {
        // A spot light writes its point-light and light members under its own array too.
        const std::string element = "gSpotLights[" + std::to_string(i) + "]";
        ExpectPointLight(element, *lamps[i]);
        EXPECT_EQ(Floats<3>(element + ".direction"), lamps[i]->direction);
        EXPECT_EQ(Float(element + ".cutOffAngle"), lamps[i]->cutOffAngle);
        EXPECT_EQ(Float(element + ".expFactor"), lamps[i]->expFactor);
    }
}

TEST_F(LightUpload, EmptyListsSetOnlyTheCounts)
{
    probe->program.Use();
    // Values an empty upload would not produce: the count of 7 has to become 0, while the range of
    // 42 and the isOn of 3 have to survive because no list element is there to overwrite them.
    probe->program.SetUniform("pointLightCount", 7);
    probe->program.SetUniform("gPointLights[0].range", 42.0f);
    probe->program.SetUniform("gDirectionalLights[0].isOn", 3);

    UploadLights(probe->program);

    EXPECT_EQ(Int("pointLightCount"), 0);
    EXPECT_EQ(Int("directionalLightCount"), 0);
    EXPECT_EQ(Int("spotLightCount"), 0);
    EXPECT_EQ(Float("gPointLights[0].range"), 42.0f);
    EXPECT_EQ(Int("gDirectionalLights[0].isOn"), 3);
}

TEST_F(LightUpload, ChangesThroughAnyHolderShowInTheNextUpload)
{
    // The list has to share this object: a copy taken by AddLight would miss the later switch.
    auto lamp = MakePointLight(2.0f, 0);
    AddLight(lamp);
    probe->program.Use();
    UploadLights(probe->program);
    EXPECT_EQ(Int("gPointLights[0].isOn"), 0);

    // The application keeps its own reference and switches the lamp by night.
    lamp->isOn = 1;
    // A uniform keeps its value until it is written again, so the change shows only after another
    // upload.
    UploadLights(probe->program);
    EXPECT_EQ(Int("gPointLights[0].isOn"), 1);
}

// Each light names an element of its own array in the game's lighting library:
// the name reaches a member only that kind of light has there.
TEST_F(LightUpload, EachLightNamesAnElementOfItsOwnArrayInTheLightingLibrary)
{
    // These lights are not added to the lists and nothing is uploaded; only the names they build
    // for index 1 matter.
    const DirectionalLight sun;
    const PointLight lamp;
    const SpotLight spot;
    const auto declared = [this](const std::string& name) {
        return glGetUniformLocation(probe->program.handle, name.c_str()) != -1;
    };
    // Direction alone would also fit a spot light, so the missing range is what singles out the
    // directional array. In the same way range without cutOffAngle means the point array.
    EXPECT_TRUE(declared(sun.GetUniformName(1) + ".direction"));
    EXPECT_FALSE(declared(sun.GetUniformName(1) + ".range"));
    EXPECT_TRUE(declared(lamp.GetUniformName(1) + ".range"));
    EXPECT_FALSE(declared(lamp.GetUniformName(1) + ".cutOffAngle"));
    EXPECT_TRUE(declared(spot.GetUniformName(1) + ".cutOffAngle"));
    // A spot light reached as a point light still names its own array.
    EXPECT_TRUE(declared(static_cast<const PointLight&>(spot).GetUniformName(1) + ".cutOffAngle"));
}
