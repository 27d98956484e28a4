#pragma once
// A process locale whose decimal separator is a comma, for tests of number texts: while alive,
// the C locale is a German one (as Qt sets it at start-up for LANG=de_DE.UTF-8), and so is the
// C++ global locale that new streams take; both locales before are restored at the end. Made() is false where no such locale is installed; the test
// then skips with SkipMessage().

#include <clocale>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

class TCommaDecimalLocale {
public:
    TCommaDecimalLocale()
    {
        const char* before = std::setlocale(LC_ALL, nullptr);
        FBefore = before ? before : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                try {
                    FStreamsBefore = std::locale::global(std::locale(name));
                } catch (const std::runtime_error&) {
                    continue;
                }
                FMade = true;
                return;
            }
        }
        std::setlocale(LC_ALL, FBefore.c_str());
    }
    ~TCommaDecimalLocale()
    {
        if (FMade) std::locale::global(FStreamsBefore);
        std::setlocale(LC_ALL, FBefore.c_str());
    }
    TCommaDecimalLocale(const TCommaDecimalLocale&) = delete;
    TCommaDecimalLocale& operator=(const TCommaDecimalLocale&) = delete;

    bool Made() const { return FMade; }
    static const char* SkipMessage()
    {
        return "no locale with a decimal comma (generate de_DE.UTF-8: locale-gen)";
    }

private:
    std::string FBefore;
    std::locale FStreamsBefore;
    bool FMade = false;
};
