inherited frmPURI05: TfrmPURI05
  Caption = '设置采购系统参数'
  ClientHeight = 205
  ClientWidth = 342
  inherited PageCtrl: TExtPageControl
    Width = 342
    Height = 155
    inherited Tbs1: TTabSheet
      Caption = '设置采购系统参数'
      object chk01: TFDbCheckBox
        Left = 24
        Top = 22
        Width = 250
        Height = 17
        AutoCaption = False
        Caption = '采购单核准后才可打印'
        DataField = 'MB001'
        DataSource = dmPURI05.dsMain
        TabOrder = 0
        ValueChecked = 'Y'
        ValueUnchecked = 'N'
      end
      object chk02: TFDbCheckBox
        Left = 24
        Top = 53
        Width = 250
        Height = 17
        AutoCaption = False
        Caption = '进货数量可超过采购数量'
        DataField = 'MB002'
        DataSource = dmPURI05.dsMain
        TabOrder = 1
        ValueChecked = 'Y'
        ValueUnchecked = 'N'
      end
      object chk03: TFDbCheckBox
        Left = 24
        Top = 84
        Width = 250
        Height = 17
        AutoCaption = False
        Caption = '采购单价取最近进价'
        DataField = 'MB003'
        DataSource = dmPURI05.dsMain
        TabOrder = 2
        ValueChecked = 'Y'
        ValueUnchecked = 'N'
      end
    end
  end
  inherited Status: TStatusBar
    Top = 188
    Width = 342
  end
  inherited Panel1: TPanel
    Top = 155
    Width = 342
    inherited btnOK: TBitBtn
      Left = 32
      Caption = '确认'
    end
    inherited btnCancel: TBitBtn
      Left = 202
    end
  end
end
