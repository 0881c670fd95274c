#pragma once

// What "Connect" and the host object's "Login" answer (docs/appserver.md).
namespace appsv {

enum LoginCode : int {
    LoginAccepted = 0,
    LoginMalformed = 1, // the login array is not six elements 0..5 of the expected kinds
    LoginUnknownUser = 2, // no such active user, or (Login) the password does not match
    LoginNotInCompany = 3, // the company is unknown or the user does not belong to it
    LoginUnknownDatabase = 4, // the database name is not the company's database
    LoginUnknownProgram = 5, // the program is not in the program table
    LoginNoRunRight = 6, // the user has no rights row for the program
    LoginNotAuthenticated = 7, // over TCP: the connection holds no login ticket for this user and company
};

const char* LoginCodeText(int code);

} // namespace appsv
