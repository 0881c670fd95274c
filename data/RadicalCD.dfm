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
  object scLookUpData: TSocketConnection
    ServerGUID = '{BB19C8CE-93C6-11D2-B924-0080C8938389}'
    ServerName = 'PickListS.Class1'
    Address = '127.0.0.1'
    SupportCallbacks = False
  end
end
