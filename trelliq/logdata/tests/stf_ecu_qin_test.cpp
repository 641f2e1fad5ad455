// Native logs linked to descriptions of the ECU calibration model.
#include "trelliq/logdata/stf_ecu_qin.h"

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/ecu/calibration.h"
#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/logdata/stf_file.h"
#include "setupvocab/vocabulary.h"

namespace {

using namespace zdm::stf;

/// A description with one channel "Boost" of two bytes at 0x345678, answered for the ECU "M1".
struct InstalledDescription
{
    vork::RefCountedGuardedPtr<vorkcom::Qin> qin { new vorkcom::Qin };
    int asked = 0;

    InstalledDescription()
    {
        auto boost = std::make_unique<vorkcom::Parameter>(nullptr, "Boost");
        boost->dataRef().address = 0x345678;
        boost->dataRef().byteCount = 2;
        qin->addChannel(std::move(boost));
        vorkcom::Qin::setLoader(this, [](void* self, vork::RefCountedGuardedPtr<vorkcom::Qin>& result,
                                          const vorkcom::EcuIdentity& identity) {
            auto* installed = static_cast<InstalledDescription*>(self);
            ++installed->asked;
            if (vorkcom::nameOf(identity) == "M1")
                result = installed->qin;
        });
        installQinEcuResolver();
    }
    ~InstalledDescription()
    {
        setEcuResolver({});
        vorkcom::Qin::setLoader(nullptr, nullptr);
    }
};

StoreItem* child(StoreItem* parent, std::uint32_t tid)
{
    CBX_appendItems(parent, tid, 1);
    return CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
}

TEST(QinDescriptionLink, ResolvesObjectsAndRefusesBadCalibrations)
{
    InstalledDescription installed;
    EXPECT_FALSE(resolveEcuDescription(vorkcom::defaultIdentity("M9", "1")));
    const EcuDescriptionLinkPtr link = resolveEcuDescription(vorkcom::defaultIdentity("M1", "1"));
    ASSERT_TRUE(link);
    EXPECT_EQ(installed.asked, 2);

    // The description's fixed items come along; only "Boost" has a place in memory.
    const std::vector<EcuObjectInfo> objects = link->objects();
    const EcuObjectInfo* boost = nullptr;
    for (const EcuObjectInfo& object : objects) {
        if (object.name == "Boost")
            boost = &object;
        else
            EXPECT_EQ(object.range.start, 0xFFFFFFFFu) << object.name;
    }
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->range.start, 0x345678u);
    EXPECT_EQ(boost->range.length, 2u);
    EXPECT_EQ(boost->range.page, 0u);
    EXPECT_EQ(boost->sensor.name, "Boost");

    vork::String error;
    EXPECT_FALSE(link->attachCalibration({ 1, 2, 3, 4 }, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(installed.qin->calibration(), nullptr);
}

TEST(QinDescriptionLink, TheCalibrationItAttachedLeavesWithItAndNoOther)
{
    InstalledDescription installed;
    installed.qin->name = vork::String("M1");
    installed.qin->identity = vorkcom::defaultIdentity("M1", "1");
    vork::RefCountedGuardedPtr<vorkcom::Calibration> other(new vorkcom::Calibration(*installed.qin));
    std::vector<std::uint8_t> bytes;
    vorkcom::ICalibration::Messages messages;
    ASSERT_EQ(other->saveToBuffer(bytes, messages), vorkcom::SaveOk);

    EcuDescriptionLinkPtr link = resolveEcuDescription(vorkcom::defaultIdentity("M1", "1"));
    ASSERT_TRUE(link);
    vork::String error;
    ASSERT_TRUE(link->attachCalibration(bytes, error)) << vork::toUtf8(error);
    ASSERT_NE(installed.qin->calibration(), nullptr);
    link.reset();
    EXPECT_EQ(installed.qin->calibration(), nullptr) << "the log's calibration goes with its link";

    link = resolveEcuDescription(vorkcom::defaultIdentity("M1", "1"));
    ASSERT_TRUE(link->attachCalibration(bytes, error)) << vork::toUtf8(error);
    installed.qin->setCalibration(other.get());
    link.reset();
    EXPECT_EQ(installed.qin->calibration(), static_cast<vorkcom::ICalibration*>(other.get()))
        << "a calibration set since stays";
    installed.qin->setCalibration(nullptr);
}

TEST(QinDescriptionLink, LogChannelsOfTheInstalledDescription)
{
    InstalledDescription installed;
    SessionRef session(CBX_newSession());
    StoreItem* log = child(CBX_getRoot(session.get()), 25);
    std::int32_t runTime = 1000;
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    CBX_setUtf8(child(log, TID_ECU_NAME), VID_LONG_VARSTR, R"({"Name":"M1","Version":"1"})");
    StoreItem* source = child(log, TID_SOURCE);
    CBX_setUtf8(source, VID_NAME, "Raw");
    StoreItem* param = child(log, TID_OUTPUT);
    CBX_setUtf8(param, VID_NAME, "Param_0x02345679");
    CBX_createReference(param, 1, VID_NAME, source);

    File file;
    ASSERT_TRUE(file.attachSession(session.get()));
    ASSERT_TRUE(file.loadLog());
    ASSERT_EQ(file.outputs.size(), 2u);
    EXPECT_EQ(file.outputs[1]->info()->name, "Boost");
    EXPECT_EQ(file.outputs[1]->input(), file.outputs[0].get());
    EXPECT_FALSE(file.hasEcuCalibration); // the log keeps no calibration
}

} // namespace
