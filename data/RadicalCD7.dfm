object dmRadical: TdmRadical
  OnCreate = DataModuleCreate
  OnDestroy = DataModuleDestroy
  object SOB: TSimpleObjectBroker
  end
  object MIDAS: TSocketConnection
    SupportCallbacks = False
  end
  object cdsSaveCondition: TwwClientDataSet
    IndexDefs = <
      item
        Name = 'Index1'
        Fields = 'NCONDITION;CREATOR;PROGRAMME'
      end>
    IndexName = 'Index1'
    ProviderName = 'pvdConSave'
    RemoteServer = MIDAS
    StoreDefs = True
    ValidateWithMask = True
  end
end
