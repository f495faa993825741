/*
 * Checks the brand and type-text lookups by protocol number with sample entries, then for every
 * number from 0 to 47 a non-empty type text and a 14-character brand (number 1 excepted), and
 * empty strings for 48 and 255.
 */
#include <gtest/gtest.h>

#include "model/PanelTypeTable.h"

TEST(PanelTypeTable, MakerAndDescriptionByProtocol)
{
    EXPECT_EQ(GetPanelBrand(37), "Zettler       ");
    EXPECT_EQ(GetPanelTypeText(37), "Expert");
    EXPECT_EQ(GetPanelBrand(1), "Hekatron / Siemens");
    EXPECT_EQ(GetPanelTypeText(27), "Jena, L\xFC"
                                    "beck, M\xFCnchen, PSS100-300 (DBM plettac)");
    EXPECT_EQ(GetPanelBrand(47), "Elotec        ");
    for (int p = 0; p < 48; ++p) {
        EXPECT_FALSE(GetPanelTypeText(uint8_t(p)).empty()) << p;
        if (p != 1) {
            EXPECT_EQ(GetPanelBrand(uint8_t(p)).size(), 14u) << p;
        }
    }
    for (uint8_t p : {48, 255}) {
        EXPECT_EQ(GetPanelBrand(p), "");
        EXPECT_EQ(GetPanelTypeText(p), "");
    }
}
