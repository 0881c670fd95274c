object frmDbEditDemo: TfrmDbEditDemo
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = '设置工单系统参数'
  ClientHeight = 170
  ClientWidth = 400
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Height = -13
  Font.Name = 'WenQuanYi Zen Hei'
  object MIDAS: TLocalConnection
  end
  object cdsMain: TwwClientDataSet
    ProviderName = 'pvdMain'
    RemoteServer = MIDAS
  end
  object dsMain: TwwDataSource
    DataSet = cdsMain
  end
  object chk01: TFDbCheckBox
    Left = 24
    Top = 22
    Width = 185
    Height = 17
    Caption = '报废数量记入已完工数量'
    DataField = 'MB001'
    DataSource = dsMain
    TabOrder = 0
  end
  object chk02: TFDbCheckBox
    Left = 24
    Top = 50
    Width = 185
    Height = 17
    Caption = '抽样数量记入已完工数量'
    DataField = 'MB002'
    DataSource = dsMain
    TabOrder = 1
  end
  object edtMB003: TQvBtnDBEdit
    Left = 110
    Top = 86
    Width = 120
    Height = 21
    Caption = '计量单位'
    DataField = 'MB003'
    DataSource = dsMain
    ButtonHint = '选择单位'
    TabOrder = 2
  end
  object edtMB004: TQvDBEdit
    Left = 110
    Top = 122
    Width = 60
    Height = 21
    Caption = '排程天数'
    DataField = 'MB004'
    DataSource = dsMain
    TabOrder = 3
  end
end
