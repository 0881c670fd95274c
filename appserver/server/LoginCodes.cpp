/*
 * Gives each login answer code a fixed phrase, a string literal that stays valid for the whole run
 * and is not to be freed.
 */
#include "appserver/server/LoginCodes.h"

namespace appsv {

// The argument is a plain int, so numbers outside LoginCode can arrive; they get the default text,
// and the result is never null.
const char* LoginCodeText(int code)
{
    switch (code) {
    case LoginAccepted: return "accepted";
    case LoginMalformed: return "the login arguments are not a six-element array [0..5] of the expected kinds";
    case LoginUnknownUser: return "unknown or inactive user, or a wrong password";
    case LoginNotInCompany: return "the company is unknown or the user does not belong to it";
    case LoginUnknownDatabase: return "the database name is not the company's database";
    case LoginUnknownProgram: return "the program is unknown";
    case LoginNoRunRight: return "the user has no right to run the program";
    case LoginNotAuthenticated: return "the connection presented no login ticket of this user and company";
    default: return "unknown login code";
    }
}

} // namespace appsv
