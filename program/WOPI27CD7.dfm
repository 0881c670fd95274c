inherited dmWOPI27: TdmWOPI27
  inherited MIDAS: TSocketConnection
    ServerGUID = '{BB7E4B70-77C3-11D2-9FDC-0080C844E23B}'
    ServerName = 'AppSV08S.Class1'
    Address = '127.0.0.1'
  end
  inherited cdsMain: TwwClientDataSet
    AutoCalcFields = False
    ProviderName = 'pvdMain'
    object cdsMainMB001: TStringField
      DisplayLabel = '生产入库单－报废数量记入已完工数量'
      FieldName = 'MB001'
      Size = 1
    end
    object cdsMainMB002: TStringField
      DisplayLabel = '生产入库单－取样数量记入已完工数量'
      FieldName = 'MB002'
      Size = 1
    end
    object cdsMainCREATOR: TStringField
      FieldName = 'CREATOR'
      Visible = False
      Size = 10
    end
    object cdsMainCOMPANY: TStringField
      FieldName = 'COMPANY'
      Visible = False
      Size = 10
    end
    object cdsMainUSR_GROUP: TStringField
      FieldName = 'USR_GROUP'
      Visible = False
      Size = 10
    end
    object cdsMainCREATE_DATE: TStringField
      FieldName = 'CREATE_DATE'
      Visible = False
      Size = 17
    end
    object cdsMainMODIFIER: TStringField
      FieldName = 'MODIFIER'
      Visible = False
      Size = 10
    end
    object cdsMainMODI_DATE: TStringField
      FieldName = 'MODI_DATE'
      Visible = False
      Size = 17
    end
    object cdsMainFLAG: TFloatField
      FieldName = 'FLAG'
      Visible = False
    end
    object cdsMainUDF01: TStringField
      DisplayWidth = 20
      FieldName = 'UDF01'
      Visible = False
      Size = 255
    end
    object cdsMainUDF02: TStringField
      DisplayWidth = 20
      FieldName = 'UDF02'
      Visible = False
      Size = 255
    end
    object cdsMainUDF03: TStringField
      DisplayWidth = 20
      FieldName = 'UDF03'
      Visible = False
      Size = 255
    end
    object cdsMainUDF04: TStringField
      DisplayWidth = 20
      FieldName = 'UDF04'
      Visible = False
      Size = 255
    end
    object cdsMainUDF05: TStringField
      DisplayWidth = 20
      FieldName = 'UDF05'
      Visible = False
      Size = 255
    end
    object cdsMainUDF06: TStringField
      DisplayWidth = 20
      FieldName = 'UDF06'
      Visible = False
      Size = 255
    end
    object cdsMainUDF51: TFloatField
      FieldName = 'UDF51'
      Visible = False
    end
    object cdsMainUDF52: TFloatField
      FieldName = 'UDF52'
      Visible = False
    end
    object cdsMainUDF53: TFloatField
      FieldName = 'UDF53'
      Visible = False
    end
    object cdsMainUDF54: TFloatField
      FieldName = 'UDF54'
      Visible = False
    end
    object cdsMainUDF55: TFloatField
      FieldName = 'UDF55'
      Visible = False
    end
    object cdsMainUDF56: TFloatField
      FieldName = 'UDF56'
      Visible = False
    end
  end
end
