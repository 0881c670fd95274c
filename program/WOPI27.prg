# The program's entry in the catalog (the program table).
ProgramId = WOPI27
Title = 设置工单系统参数
EnglishTitle = Set Work-Order System Parameters
ShortTitle = 工单参数
Subsystem = WOP
Kind = I
