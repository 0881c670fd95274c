#pragma once

#include "data/FieldHandlers.h"
#include "platform/core/Exception.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "tests/data/FieldHandlerTestContext.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx::test {

// One inserted record with a field of every kind the handlers serve, and
// the handlers over a recording context.
class FieldHandlerFixture : public ::testing::Test {
protected:
    FieldHandlerFixture()
    {
        using namespace plat;
        for (const auto& [name, type, size] : {Def{"TM", ftString, 4}, Def{"DD", ftString, 2}, Def{"MM", ftString, 2},
                                                Def{"DT", ftString, 8}, Def{"DV", ftDate, 0}, Def{"MD", ftString, 4},
                                                Def{"YM", ftString, 6}, Def{"YR", ftString, 4},
                                                Def{"DTT", ftString, 17}, Def{"DTV", ftDateTime, 0},
                                                Def{"SEC", ftInteger, 0}, Def{"PCT", ftFloat, 0},
                                                Def{"NAME", ftString, 10}, Def{"NOTE", ftMemo, 0},
                                                Def{"QTY", ftInteger, 0}})
            cds.FieldDefs().Add(name, type, size);
        cds.CreateDataSet();
        cds.Append();
    }

    struct Def {
        const char* Name;
        plat::TFieldType Type;
        int Size;
    };

    plat::TField& F(const char* name) { return *cds.FieldByName(name); }

    // What a get-text handler shows for a stored value.
    template <auto Handler>
    std::string Shown(const char* field, const plat::Variant& stored)
    {
        F(field).SetValue(stored);
        std::string text = "unchanged";
        (handlers.*Handler)(&F(field), text, true);
        return text;
    }

    // What a set-text handler stores for a typed text, as text.
    template <auto Handler>
    std::string Typed(const char* field, const std::string& text)
    {
        F(field).Clear();
        (handlers.*Handler)(&F(field), text);
        return F(field).AsString();
    }

    // Whether the field's validate handler lets the value in. A refused value
    // must leave the field as it was (prior).
    template <auto Handler>
    bool Accepts(const char* field, const std::string& value, const std::string& prior = "")
    {
        plat::TField& target = F(field);
        target.OnValidate.Clear();
        target.SetAsString(prior);
        target.OnValidate = [this](plat::TField* sender) { (handlers.*Handler)(sender); };
        try {
            target.SetAsString(value);
        } catch (const plat::EAbort&) {
            EXPECT_EQ(target.AsString(), prior) << "a refused value is not stored";
            return false;
        }
        return true;
    }

    FieldHandlerTestContext context;
    TFieldHandlers handlers{context};
    plat::TClientDataSet cds{nullptr};
};

} // namespace qvx::test
