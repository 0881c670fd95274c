inherited dmOneRec: TdmOneRec
  object cdsMain: TwwClientDataSet
    PacketRecords = 10
    RemoteServer = MIDAS
    ValidateWithMask = True
    AfterEdit = cdsMainAfterEdit
    BeforePost = cdsMainBeforePost
    OnNewRecord = cdsMainNewRecord
    OnReconcileError = cdsMainReconcileError
  end
  object dsMain: TwwDataSource
    AutoEdit = False
    DataSet = cdsMain
  end
end
