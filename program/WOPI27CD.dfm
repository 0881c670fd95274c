inherited dmWOPI27: TdmWOPI27
  inherited MIDAS: TSocketConnection
    ServerGUID = '{BB7E4B70-77C3-11D2-9FDC-0080C844E23B}'
    ServerName = 'AppSV08S.Class1'
    Address = '127.0.0.1'
  end
  inherited cdsMain: TwwClientDataSet
    AutoCalcFields = False
  end
end
